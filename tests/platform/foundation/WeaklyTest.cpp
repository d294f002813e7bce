/*
 * Checks weakly and weaklyOr. Each wraps a callable so that it receives the object behind a
 * shared_ptr as a reference, followed by the call's own arguments, without keeping that object
 * alive. Once the object is released, weakly's wrapper does nothing, while weaklyOr's wrapper
 * answers from its fallback with the same arguments.
 */
#include "platform/foundation/Weakly.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/promise/Promise.h"

namespace {

struct Screen {
    std::string shown;
};

TEST(Weakly, CallsThroughWhileTheObjectLivesAndDoesNothingAfter) {
    auto screen = std::make_shared<Screen>();
    auto show = weakly(screen, [](Screen& self, const std::string& title, int count) {
        self.shown = title + " " + std::to_string(count);
    });
    show("Dashboard", 3);
    EXPECT_EQ(screen->shown, "Dashboard 3");

    // The weak_ptr shows after the reset that the wrapper held no strong reference to the screen.
    const std::weak_ptr<Screen> watched = screen;
    screen.reset();
    show("Show", 1);  // must not touch the released screen
    EXPECT_TRUE(watched.expired()) << "the continuation must not keep the screen alive";
}

TEST(Weakly, APromiseSettlingAfterTheScreenIsReleasedSkipsItsContinuation) {
    auto screen = std::make_shared<Screen>();
    auto [promise, resolver] = Promise<std::string>::pending();
    int ran = 0;
    promise.then(weakly(screen, [&](Screen& self, const std::string& value) {
        self.shown = value;
        ++ran;
    }));
    screen.reset();
    resolver.fulfill("late");
    // Draining runs the continuation that fulfill scheduled. ran stays 0 because the screen was
    // released before the promise settled.
    RunLoop::main().drain();
    EXPECT_EQ(ran, 0);
}

TEST(Weakly, AnAnsweringContinuationAnswersForTheObjectWhileItLivesThenTheAbsentAnswer) {
    auto screen = std::make_shared<Screen>();
    // The first lambda is the fallback and receives the same arguments as the main lambda, but no
    // object.
    auto title = weaklyOr(
        screen, [](const std::string& fallback) { return "gone: " + fallback; },
        [](Screen& self, const std::string& fallback) {
            self.shown = fallback;
            return "shown: " + fallback;
        });
    EXPECT_EQ(title("Dashboard"), "shown: Dashboard");
    EXPECT_EQ(screen->shown, "Dashboard");
    screen.reset();
    EXPECT_EQ(title("Show"), "gone: Show");
}

}  // namespace
