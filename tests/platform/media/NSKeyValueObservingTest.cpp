/*
 * Tests NSKeyValueObservable through Lamp, a small subclass with the single key on, and checks
 * CMTime equality and validity. A subclass stores its new state, calls didChangeValueForKey for
 * the key, and answers valueForKey with the current value, or nullopt for a key it does not have.
 * Observations are handles that can be invalidated more than once, also after their object is
 * gone, and an observer may invalidate another while a change is being delivered.
 */
#include "platform/media/NSKeyValueObserving.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/CMTime.h"

namespace {

class Lamp : public NSKeyValueObservable {
  public:
    void setOn(bool on) {
        on_ = on;
        // Called after the store, once per set, even when the value is unchanged.
        didChangeValueForKey("on");
    }
    std::optional<NSKeyValue> valueForKey(const std::string& keyPath) const override {
        // nullopt marks any other key as unknown, which is why observing colour throws.
        return keyPath == "on" ? std::optional<NSKeyValue>(on_) : std::nullopt;
    }

  private:
    bool on_ = true;
};

TEST(NSKeyValueObservingTest, TheInitialCallComesAtRegistrationThenOnlyChanges) {
    Lamp lamp;
    std::vector<std::pair<bool, bool>> heard;
    auto observation =
        lamp.addObserver("on", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                         [&](const NSKeyValueChange& change) {
                             heard.emplace_back(change.boolValue(), change.initial);
                         });
    lamp.setOn(true);
    lamp.setOn(false);
    lamp.setOn(false);
    // setOn(true) on a lamp already on and the repeated setOn(false) report nothing: after the
    // initial call only a real change is delivered.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST(NSKeyValueObservingTest, AnObservationRemovesItselfFromTheObjectItWasMadeOn) {
    auto first = std::make_unique<Lamp>();
    Lamp second;
    int calls = 0;
    auto observation = first->addObserver("on", NSKeyValueObservingOptionNew,
                                          [&](const NSKeyValueChange&) { ++calls; });
    auto other = second.addObserver("on", NSKeyValueObservingOptionNew,
                                    [&](const NSKeyValueChange&) { ++calls; });
    observation.invalidate();
    // A second invalidate does nothing.
    observation.invalidate();
    EXPECT_EQ(first->observerCount("on"), 0u);
    EXPECT_EQ(second.observerCount("on"), 1u);
    first->setOn(false);
    EXPECT_EQ(calls, 0);
    // Released after its object is gone: nothing happens.
    auto late = first->addObserver("on", NSKeyValueObservingOptionNew, [](const auto&) {});
    first.reset();
    late.invalidate();
    EXPECT_FALSE(late.isValid());
}

TEST(NSKeyValueObservingTest, AnObserverMayRemoveAnotherWhileBeingTold) {
    Lamp lamp;
    NSKeyValueObservation second;
    int secondCalls = 0;
    auto first = lamp.addObserver("on", NSKeyValueObservingOptionNew,
                                  [&](const NSKeyValueChange&) { second.invalidate(); });
    second = lamp.addObserver("on", NSKeyValueObservingOptionNew,
                              [&](const NSKeyValueChange&) { ++secondCalls; });
    lamp.setOn(false);
    EXPECT_EQ(secondCalls, 0);
}

TEST(NSKeyValueObservingTest, AnUnknownKeyPathIsAProgrammingError) {
    Lamp lamp;
    EXPECT_THROW((void)lamp.addObserver("colour", 0, [](const auto&) {}), std::logic_error);
}

TEST(CMTimeTest, TimesCompareExactlyAcrossTimescales) {
    // 818000/1000 and 818/1 are the same time at different timescales.
    EXPECT_EQ(CMTime::make(818000, 1000), CMTime::make(818, 1));
    // 0.5 s at timescale 600 is 300/600, which equals 1/2.
    EXPECT_EQ(CMTime::makeWithSeconds(0.5, 600), CMTime::make(1, 2));
    // 0.333 s is 333/1000, not exactly one third.
    EXPECT_FALSE(CMTime::make(1, 3) == CMTime::makeWithSeconds(0.333, 1000));
    EXPECT_FALSE(CMTime::makeWithSeconds(NAN).isValid());
    EXPECT_FALSE(CMTime::makeWithSeconds(INFINITY).isValid());
    // An indefinite time is valid but not numeric, as a live item's duration is.
    EXPECT_TRUE(CMTime::indefiniteTime().isValid());
    EXPECT_FALSE(CMTime::indefiniteTime().isNumeric());
    EXPECT_TRUE(std::isnan(CMTime::invalid().seconds()));
}

}  // namespace
