/*
 * Checks NSObject's delayed performs against a Pulse target that records each call by name.
 * Performs fire at their delay in the order they were queued. They can be cancelled by selector or
 * all at once, and one still queued for a released target is allowed to come due. The fixture's
 * advance moves the clock that makes them fire, and a last test checks that the object's
 * description names its class.
 */
#include <gmock/gmock.h>

#include "platform/ui/NSObject.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;

namespace {

class Pulse : public NSObject {
  public:
    std::vector<std::string> calls;
    void pulse() { calls.push_back("pulse"); }
    void other() { calls.push_back("other"); }
};

class NSObjectTest : public UITest {};

}  // namespace

TEST_F(NSObjectTest, DelayedPerformsRunAtTheirTimeUnlessCancelled) {
    const auto target = std::make_shared<Pulse>();
    target->performSelector(&Pulse::pulse, 0.9);
    target->performSelector(&Pulse::other, 0.9);
    // 0.89 s is just short of the 0.9 s delay, so nothing has fired; the next 0.01 s reaches it
    // and both fire in queue order.
    advance(0.89);
    EXPECT_TRUE(target->calls.empty());
    advance(0.01);
    EXPECT_THAT(target->calls, ElementsAre("pulse", "other"));

    target->performSelector(&Pulse::pulse, 0.9);
    target->performSelector(&Pulse::other, 0.9);
    // Cancelling by target and selector drops only the pending pulse, so only other is appended
    // after the advance.
    NSObject::cancelPreviousPerformRequestsWithTarget(target.get(), &Pulse::pulse);
    advance(1);
    EXPECT_THAT(target->calls, ElementsAre("pulse", "other", "other"));

    target->performSelector(&Pulse::pulse, 0);
    target->performSelector(&Pulse::other, 0.5);
    // With no selector, every pending perform on the target is dropped, even the zero-delay one,
    // since no time has passed to run it; the count stays at three.
    NSObject::cancelPreviousPerformRequestsWithTarget(target.get());
    advance(1);
    EXPECT_EQ(3u, target->calls.size());
}

TEST_F(NSObjectTest, APerformForAGoneObjectDoesNothing) {
    auto target = std::make_shared<Pulse>();
    target->performSelector(&Pulse::pulse, 0.1);
    std::weak_ptr<Pulse> weak = target;
    // The queued perform must not keep the target alive; the advance then lets that perform come
    // due with its object gone.
    target.reset();
    EXPECT_TRUE(weak.expired());
    advance(1);
}

TEST_F(NSObjectTest, ObjectsDescribeThemselvesByClass) {
    const auto pulse = std::make_shared<Pulse>();
    // The name comes from the dynamic type, Pulse, followed by the address in lowercase hex.
    EXPECT_THAT(pulse->description(), testing::MatchesRegex("<Pulse: 0x[0-9a-f]+>"));
}
