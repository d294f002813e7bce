/*
 * Checks that QVTimerToken owns a repeating main-run-loop timer. Releasing the token by reset, by
 * assignment or by destruction invalidates the timer and takes it off the run loop. Moving the
 * token hands over ownership without stopping the timer. The test drives time with clock.advance,
 * so fire counts are exact.
 */
#include "shared/Helpers/QVTimerToken.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {

class QVTimerTokenTest : public testing::Test {
  protected:
    // Makes a repeating 1-second timer that counts into fired. The label identifies it on the run
    // loop.
    QVTimerToken schedule(const char* label) {
        return QVTimerToken(NSTimer::scheduledTimerWithTimeInterval(
            1, true, [this](NSTimer&) { ++fired; }, label));
    }

    ManualClockScope clock;
    int fired = 0;
};

TEST_F(QVTimerTokenTest, EachWayOfReleasingTheTokenInvalidatesItsTimer) {
    const std::pair<const char*, void (*)(QVTimerToken&)> releases[] = {
        {"reset", [](QVTimerToken& token) { token.reset(); }},
        {"assigned over", [](QVTimerToken& token) { token = QVTimerToken(); }},
        {"destroyed", [](QVTimerToken& token) { QVTimerToken gone = std::move(token); }},
    };
    for (const auto& [name, release] : releases) {
        SCOPED_TRACE(name);
        auto token = schedule(name);
        const auto timer = token.timer();
        release(token);
        EXPECT_EQ(token, nullptr);
        EXPECT_FALSE(timer->isValid());
        EXPECT_FALSE(RunLoop::main().isScheduled(name));
    }
    // After all three releases, 3 seconds pass and no timer may fire.
    clock.advance(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(QVTimerTokenTest, AMovedTokenKeepsTheTimerRunning) {
    auto first = schedule("kept");
    QVTimerToken kept = std::move(first);
    EXPECT_EQ(first, nullptr);
    // With a 1-second interval, 2.5 seconds gives fires at 1 and 2, so fired is 2.
    clock.advance(2.5);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(kept->isValid());
}

}  // namespace
