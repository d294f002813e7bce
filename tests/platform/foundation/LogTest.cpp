#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <spdlog/sinks/null_sink.h>

#include "platform/foundation/Log.h"
#include "tests/platform/foundation/LogCapture.h"

namespace {

using namespace lumora::test;

}  // namespace

TEST(LogTest, AddedSinkReceivesMessagesUntilRemoved) {
    auto capture = std::make_unique<LogCapture>();
    LOG_ERROR("first {}", 1);
    const std::string seen = capture->text();
    capture.reset();
    LogCapture later;
    EXPECT_THAT(seen, testing::HasSubstr("first 1"));
    EXPECT_THAT(later.text(), testing::Not(testing::HasSubstr("first 1")));
}

// Sinks come and go on the main thread while server threads log; the sink list must never be
// read while it is being changed (AddressSanitizer reports the freed list otherwise).
TEST(LogTest, SinksChangeWhileOtherThreadsLog) {
    std::atomic<bool> done = false;
    std::vector<std::thread> loggers;
    for (int thread = 0; thread < 4; ++thread) {
        loggers.emplace_back([&] {
            while (!done) {
                LOG_ERROR("busy");
            }
        });
    }
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
    for (int round = 0; round < 200; ++round) {
        sinks.push_back(std::make_shared<spdlog::sinks::null_sink_mt>());
        Log::addSink(sinks.back());
        if (round % 2 == 1) {
            Log::removeSink(sinks[round - 1]);
        }
    }
    done = true;
    for (auto& thread : loggers) {
        thread.join();
    }
    for (const auto& sink : sinks) {
        Log::removeSink(sink);
    }
}
