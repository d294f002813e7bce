/*
 * Checks that isMainThread is true only on the thread running the tests. When
 * LUMORA_MAIN_THREAD_CHECKS is defined, it also checks that scheduling on the main run loop from
 * another thread ends the process with a message.
 */
#include "platform/foundation/MainThread.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"

namespace {

TEST(MainThread, OnlyTheProcessMainThreadIsTheMainThread) {
    EXPECT_TRUE(isMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

#ifdef LUMORA_MAIN_THREAD_CHECKS
TEST(MainThreadDeathTest, SchedulingFromAnotherThreadStopsTheProcess) {
    EXPECT_DEATH(std::thread([] { RunLoop::main().performAfterDelay(1, [] {}).detach(); }).join(),
                 "must be called on the main thread");
}
#endif

}  // namespace
