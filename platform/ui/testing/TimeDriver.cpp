/*
 * Moves time for the interface under test and waits for it to go quiet. advance moves a manual
 * clock or runs the real loop, then drains posted tasks. isQuiet combines the caller's request
 * check, finite animations and the next one-shot timer. settle blocks in a loop of finish
 * requests, check, step; whenQuiet makes the same check by reposting itself on the main run loop.
 */
#include "platform/ui/testing/TimeDriver.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAnimationActivity.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

// Lays out, then checks quiet before the deadline, so a quiet screen still reports true after the
// deadline. Otherwise it reposts itself after kSettleStep, copying the callbacks, and `done` runs
// exactly once.
void checkUntilQuiet(const TimeDriver::RequestsInFlight& requestsInFlight, double deadline,
                     const std::function<void(bool)>& done) {
    TimeDriver::layOutWindows();
    if (TimeDriver::isQuiet(requestsInFlight)) {
        done(true);
        return;
    }
    if (Clock::current().now() > deadline) {
        done(false);
        return;
    }
    RunLoop::main()
        .performAfterDelay(
            TimeDriver::kSettleStep,
            [requestsInFlight, deadline, done] {
                checkUntilQuiet(requestsInFlight, deadline, done);
            },
            "settle check")
        .detach();
}

}  // namespace

void TimeDriver::advance(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::current())) {
        manual->advance(seconds);
    } else {
        // The predicate never holds, so the loop runs for the full `seconds` of real time.
        RunLoop::main().runUntil([] { return false; }, seconds);
    }
    RunLoop::main().drain();
}

void TimeDriver::layOutWindows() {
    RunLoop::main().drain();
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        if (!window->isHidden()) {
            window->layoutIfNeeded();
        }
    }
}

bool TimeDriver::isQuiet(const RequestsInFlight& requestsInFlight) {
    if (requestsInFlight() || UIAnimationActivity::finiteMotionEnd()) {
        return false;
    }
    const auto next = RunLoop::main().nextOneShotFireDate();
    // With kQuietHorizon 2 at time 10, a timer due at 11.5 keeps the screen busy, while one at
    // 12.5, or none, counts as quiet.
    return !next || *next > Clock::current().now() + kQuietHorizon;
}

bool TimeDriver::finishRequests(const RequestsInFlight& requestsInFlight, double limit) {
    const bool finished = RunLoop::main().runUntil([&] { return !requestsInFlight(); }, limit);
    layOutWindows();
    return finished;
}

bool TimeDriver::settle(const RequestsInFlight& requestsInFlight, double limit) {
    const double deadline = Clock::current().now() + limit;
    for (;;) {
        if (!finishRequests(requestsInFlight, limit)) {
            return false;
        }
        if (isQuiet(requestsInFlight)) {
            return true;
        }
        if (Clock::current().now() > deadline) {
            return false;
        }
        advance(kSettleStep);
    }
}

void TimeDriver::whenQuiet(RequestsInFlight requestsInFlight, double limit,
                           std::function<void(bool quiet)> done) {
    checkUntilQuiet(requestsInFlight, Clock::current().now() + limit, done);
}
