/*
 * Checks EventPipeline's recording and setup rules. Each screen or track call records an event
 * stamped with the current clock time, in call order. Missing properties become an empty object,
 * and properties that are not an object drop the event. The shared pipeline stays one instance
 * until resetSharedPipeline. A configuration with a destination but no endpoint still records but
 * sends nothing, and adding the same destination twice lists it once.
 */
#include "platform/analytics/EventPipeline.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "platform/foundation/Clock.h"

namespace {

using namespace lumora::test;

// One table row: a sequence of pipeline calls and the events they must record, without the time
// field.
struct RecordingCase {
    const char* name;
    std::function<void(EventPipeline&)> call;
    std::vector<nlohmann::json> expected;
};

void PrintTo(const RecordingCase& example, std::ostream* out) {
    *out << example.name;
}

class EventPipelineRecordingTest : public testing::Test,
                                   public testing::WithParamInterface<RecordingCase> {};

TEST_P(EventPipelineRecordingTest, RecordsWhatItIsAskedToSend) {
    // Fixing the clock at a fractional value shows the time is stored with its fraction, not
    // rounded to whole seconds.
    ManualClockScope clock(1'700'000'123.5);
    const auto pipeline = EventPipeline::sharedPipeline();
    GetParam().call(*pipeline);

    std::vector<nlohmann::json> expected;
    for (auto event : GetParam().expected) {
        // Every expected event gets the same time because the manual clock does not move during
        // the calls.
        event["time"] = 1'700'000'123.5;
        expected.push_back(event);
    }
    EXPECT_EQ(pipeline->recorded(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EventPipelineRecordingTest,
    testing::Values(
        RecordingCase{"ScreenWithProperties",
                      [](EventPipeline& pipeline) {
                          pipeline.screen("dashboard", {{"user-id", "u1"}, {"age", 34}});
                      },
                      {{{"type", "screen"},
                        {"name", "dashboard"},
                        {"properties", {{"user-id", "u1"}, {"age", 34}}}}}},
        RecordingCase{
            "ScreenWithoutPropertiesHasAnEmptyObject",
            [](EventPipeline& pipeline) { pipeline.screen("search"); },
            {{{"type", "screen"}, {"name", "search"}, {"properties", nlohmann::json::object()}}}},
        RecordingCase{"AnUnnamedScreenIsStillRecorded",
                      [](EventPipeline& pipeline) {
                          // An empty screen name is not validated away; the event is still
                          // recorded with the empty name.
                          pipeline.screen("", {{"a", "b"}});
                      },
                      {{{"type", "screen"}, {"name", ""}, {"properties", {{"a", "b"}}}}}},
        RecordingCase{
            "TrackedEventsInOrder",
            [](EventPipeline& pipeline) {
                // Mixing track and screen calls checks that both kinds go into one record, in call
                // order.
                pipeline.track("video-play", {{"show-id", "s1"}});
                pipeline.screen("show-page");
                pipeline.track("video-stop", {{"video-stop-position", 59}});
            },
            {{{"type", "track"}, {"event", "video-play"}, {"properties", {{"show-id", "s1"}}}},
             {{"type", "screen"}, {"name", "show-page"}, {"properties", nlohmann::json::object()}},
             {{"type", "track"},
              {"event", "video-stop"},
              {"properties", {{"video-stop-position", 59}}}}}},
        RecordingCase{"PropertiesThatAreNoObjectDropTheEvent",
                      [](EventPipeline& pipeline) {
                          // Neither call reports an error; the events are silently left out, so
                          // the expected list is empty.
                          pipeline.track("video-play", nlohmann::json::array({1, 2}));
                          pipeline.screen("dashboard", "text");
                      },
                      {}}),
    [](const testing::TestParamInfo<RecordingCase>& info) { return info.param.name; });

class EventPipelineTest : public testing::Test {};

TEST_F(EventPipelineTest, IsOneSharedInstanceUntilReset) {
    const auto pipeline = EventPipeline::sharedPipeline();
    pipeline->track("a");
    EXPECT_EQ(EventPipeline::sharedPipeline(), pipeline);
    // The reset replaces the instance, and the new one starts with an empty record, as the next
    // two checks show.
    EventPipeline::resetSharedPipeline();
    EXPECT_NE(EventPipeline::sharedPipeline(), pipeline);
    EXPECT_TRUE(EventPipeline::sharedPipeline()->recorded().empty());
}

TEST_F(EventPipelineTest, WithoutAnEndpointRecordsButQueuesNothing) {
    auto configuration = EventPipelineConfiguration::configurationWithWriteKey("k");
    configuration.use(EventPipelineDestination::WebAnalytics);
    // Only a write key and a destination are configured, with no endpoint, yet setup still counts
    // as done.
    EventPipeline::setupWithConfiguration(configuration);
    const auto pipeline = EventPipeline::sharedPipeline();
    EXPECT_TRUE(pipeline->isSetUp());
    pipeline->track("a");
    EXPECT_EQ(pipeline->recorded().size(), 1u);
    // The event is recorded locally, but nothing is queued for delivery and no task is scheduled
    // on the main run loop.
    EXPECT_EQ(pipeline->pendingCount(), 0u);
    EXPECT_FALSE(RunLoop::main().hasScheduledTasks());
}

TEST_F(EventPipelineTest, ADestinationAddedTwiceIsKeptOnce) {
    auto configuration = EventPipelineConfiguration::configurationWithWriteKey("k");
    configuration.use(EventPipelineDestination::WebAnalytics);
    configuration.use(EventPipelineDestination::WebAnalytics);
    // Destinations are reported by their string names, and the repeated use call adds no second
    // entry.
    EXPECT_EQ(configuration.destinationNames(), std::vector<std::string>{"web-analytics"});
}

}  // namespace
