/*
 * Tests the analytics clients' uploads against the devserver's collector. EventPipeline,
 * ProductAnalytics and AudienceTracker get endpoints on the fixture's CollectorServer, and events
 * are tracked and flushed. The tests run the main run loop until the shared HTTP client is idle or
 * a client's queue is empty, then compare what the collector kept with what the client recorded.
 * Extra routes answer 503 and 429 to test retries, and AnalyticsUploader is tested directly for
 * batching, queue limits and bad settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "platform/analytics/AnalyticsUploader.h"
#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "tests/platform/foundation/LogCapture.h"

using lumora::devserver::AnalyticsCollector;

namespace {

using namespace lumora::test;

using Kind = AnalyticsCollector::Kind;

constexpr const char* kPipelineKey = "PipeKey0123456789abcdefABCDEF012";
constexpr const char* kProductToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kAudienceConfigId = "k9x2m4p7q";

class AnalyticsUploadTest : public testing::Test {
  protected:
    AnalyticsUploadTest() {
        auto& routes = server.server.routes();
        // Both routes answer every POST with a JSON error and the given status. The init-capture
        // copies the status, because a structured binding cannot be captured directly in C++17.
        for (const auto& [path, status] : {std::pair{"/unavailable", 503}, {"/busy", 429}}) {
            routes.Post(path,
                        [status = status](const httplib::Request&, httplib::Response& response) {
                            response.status = status;
                            response.set_content(R"({"error":"try later"})", "application/json");
                        });
        }
    }

    // The WebAnalytics destination shows up in each envelope as "web-analytics". sharedPipeline
    // returns the pipeline that setupWithConfiguration has just made.
    static std::shared_ptr<EventPipeline> setUpPipeline(const NSURL& endpoint) {
        auto configuration =
            EventPipelineConfiguration::configurationWithWriteKey(kPipelineKey, endpoint);
        configuration.use(EventPipelineDestination::WebAnalytics);
        EventPipeline::setupWithConfiguration(configuration);
        return EventPipeline::sharedPipeline();
    }

    static std::shared_ptr<ProductAnalytics> setUpProduct(const NSURL& endpoint) {
        return ProductAnalytics::sharedInstanceWithToken(kProductToken, nullptr, endpoint);
    }

    // Waits for the post under way to be answered and handled.
    static void waitForAnswer() {
        // Once no task is active, draining the run loop runs the handlers the answer queued, so
        // pendingCount reflects that answer.
        ASSERT_TRUE(RunLoop::main().runUntil(
            [] { return HTTPClient::shared().activeTaskCount() == 0; }, 10));
        RunLoop::main().drain();
    }

    // Returns only after the client has emptied its queue, that is, after the collector's
    // acceptance has been handled.
    static void waitUntilSent(const AnalyticsClient& client) {
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return client.pendingCount() == 0; }, 10));
    }

    CollectorServer server;
};

TEST_F(AnalyticsUploadTest, AFlushPostsTheRecordedEventsWithTheKeyInAHeaderOnly) {
    const auto client = setUpProduct(server.URL(Kind::Product));
    server.collector.expectKey(Kind::Product, kProductToken);
    // identify and people().set record events of their own besides the track, all of them compared
    // with recorded() below, non-ASCII text included.
    client->identify(client->distinctId());
    client->people().set({{"$first_name", "Zoë"}});
    client->track("video-session", {{"show-title", "Caf\xc3\xa9"}});
    client->flush();
    waitUntilSent(*client);

    EXPECT_EQ(server.collector.events(Kind::Product), client->recorded());
    const auto requests = server.server.requests();
    // One flush sends every recorded event in a single post.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/collect/product");
    EXPECT_EQ(requests[0].headers.find("Authorization")->second,
              std::string("Bearer ") + kProductToken);
    EXPECT_THAT(requests[0].headers.find("Content-Type")->second,
                testing::StartsWith("application/json"));
    // The key travels only as a bearer token in the header, never in the body.
    EXPECT_THAT(requests[0].body, testing::Not(testing::HasSubstr(kProductToken)));
}

TEST_F(AnalyticsUploadTest, TextThatIsNotUTF8IsPostedWithReplacementCharacters) {
    const auto client = setUpProduct(server.URL(Kind::Product));
    client->track("video-session", {{"show-title", "bad \xff title"}});
    client->flush();
    waitUntilSent(*client);

    const auto events = server.collector.events(Kind::Product);
    ASSERT_EQ(events.size(), 1u);
    // The invalid byte is replaced, while the text around it is kept.
    EXPECT_EQ(events[0]["properties"]["show-title"], "bad \xef\xbf\xbd title");
}

TEST_F(AnalyticsUploadTest, AFullBatchGoesOutAtOnceAndTheRestFollows) {
    const auto pipeline = setUpPipeline(server.URL(Kind::Pipeline));
    // The first 19 events stay queued with no post. The 20th fills a batch and posts at once. The
    // 25 screens after it bring the total to 45, which reach the collector in three envelopes: 20,
    // 20 and 5.
    for (int index = 0; index < 19; ++index) {
        pipeline->track("e" + std::to_string(index));
    }
    EXPECT_EQ(HTTPClient::shared().activeTaskCount(), 0u);
    pipeline->track("e19");
    EXPECT_EQ(HTTPClient::shared().activeTaskCount(), 1u);
    for (int index = 20; index < 45; ++index) {
        pipeline->screen("s" + std::to_string(index));
    }
    waitUntilSent(*pipeline);

    EXPECT_EQ(server.collector.events(Kind::Pipeline), pipeline->recorded());
    const auto envelopes = server.collector.envelopes(Kind::Pipeline);
    ASSERT_EQ(envelopes.size(), 3u);
    for (const auto& envelope : envelopes) {
        EXPECT_EQ(envelope["destinations"], nlohmann::json::array({"web-analytics"}));
        EXPECT_TRUE(envelope["sentAt"].is_number());
    }
}

TEST_F(AnalyticsUploadTest, AQueuedEventIsPostedAfterTheFlushDelay) {
    // With the manual clock, time moves only through advance. At 9.9 seconds nothing has posted,
    // and at 10.0 the flush delay ends and one post starts.
    ManualClockScope clock;
    const auto pipeline = setUpPipeline(server.URL(Kind::Pipeline));
    pipeline->screen("dashboard");
    clock.advance(9.9);
    EXPECT_EQ(HTTPClient::shared().activeTaskCount(), 0u);
    clock.advance(0.1);
    EXPECT_EQ(HTTPClient::shared().activeTaskCount(), 1u);
    waitUntilSent(*pipeline);
    EXPECT_EQ(server.collector.events(Kind::Pipeline), pipeline->recorded());
}

TEST_F(AnalyticsUploadTest, APostThatFailsOfflineIsKeptForTheNextFlush) {
    const auto client = setUpProduct(server.URL(Kind::Product));
    // Offline, the flush fails without reaching the server and both events stay pending. Once
    // reachable again, the next flush sends a, b and c in one post.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    client->track("a");
    client->track("b");
    client->flush();
    waitForAnswer();
    EXPECT_EQ(client->pendingCount(), 2u);
    EXPECT_EQ(server.server.requestCount(), 0u);

    NetworkReachabilityManager::sharedManager().setReachable(true);
    client->track("c");
    client->flush();
    waitUntilSent(*client);
    EXPECT_EQ(server.collector.events(Kind::Product), client->recorded());
    EXPECT_EQ(server.server.requestCount(), 1u);
}

TEST_F(AnalyticsUploadTest, AFailedPostIsRetriedAfterTheFlushDelay) {
    ManualClockScope clock;
    const auto client = setUpProduct(server.URL(Kind::Product));
    NetworkReachabilityManager::sharedManager().setReachable(false);
    client->track("a");
    client->flush();
    waitForAnswer();
    NetworkReachabilityManager::sharedManager().setReachable(true);

    // The failed post was rescheduled, and 10 seconds of manual clock make it run again, now
    // reachable.
    clock.advance(10);
    waitUntilSent(*client);
    EXPECT_EQ(server.collector.events(Kind::Product), client->recorded());
}

// The path the client posts to, and how many events it must still hold once the answer is handled.
struct AnswerCase {
    const char* name;
    const char* path;
    std::size_t pendingAfter;
};

void PrintTo(const AnswerCase& example, std::ostream* out) {
    *out << example.name;
}

class AnalyticsAnswerTest : public AnalyticsUploadTest,
                            public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnalyticsAnswerTest, KeepsTheBatchOnlyWhenTheCollectorMayTakeItLater) {
    // With another key expected, posts to /collect/product are refused. Only 503 and 429 keep both
    // events and schedule a task on the run loop. A refused key or a missing route drops the batch
    // with nothing scheduled.
    server.collector.expectKey(Kind::Product, "another key");
    const auto client = setUpProduct(server.URL(GetParam().path));
    client->track("a");
    client->track("b");
    client->flush();
    waitForAnswer();
    EXPECT_EQ(server.server.requestCount(), 1u);
    EXPECT_EQ(client->pendingCount(), GetParam().pendingAfter);
    EXPECT_EQ(RunLoop::main().hasScheduledTasks(), GetParam().pendingAfter > 0);
    EXPECT_TRUE(server.collector.events(Kind::Product).empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, AnalyticsAnswerTest,
                         testing::Values(AnswerCase{"ServiceUnavailable", "/unavailable", 2},
                                         AnswerCase{"TooManyRequests", "/busy", 2},
                                         AnswerCase{"WrongKey", "/collect/product", 0},
                                         AnswerCase{"NoSuchCollector", "/nowhere", 0}),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             return info.param.name;
                         });

AnalyticsUploadSettings uploaderSettings(const NSURL& endpoint) {
    // Members that are not named here keep their default values. The refusal cases change only one
    // setting each.
    return {.clientName = "test uploader", .endpoint = endpoint, .key = "key"};
}

// With a limit of 5, enqueueing 0 to 7 drops the oldest three, 0, 1 and 2, and one flush sends 3
// to 7 in a single batch of up to 10.
TEST_F(AnalyticsUploadTest, AFullQueueDropsItsOldestEvents) {
    auto settings = uploaderSettings(server.URL(Kind::Product));
    settings.batchSize = 10;
    settings.queueLimit = 5;
    const auto uploader = AnalyticsUploader::make(settings);
    ASSERT_TRUE(uploader);
    for (int index = 0; index < 8; ++index) {
        uploader->enqueue({{"n", index}});
    }
    EXPECT_EQ(uploader->pendingCount(), 5u);
    uploader->flush();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return uploader->pendingCount() == 0; }, 10));
    EXPECT_EQ(
        server.collector.events(Kind::Product),
        (std::vector<nlohmann::json>{{{"n", 3}}, {{"n", 4}}, {{"n", 5}}, {{"n", 6}}, {{"n", 7}}}));
}

// With batch size 2 and five events, the collector receives three envelopes, 2 + 2 + 1, and the
// events arrive in the order they were queued, even those queued while a post was in flight.
TEST_F(AnalyticsUploadTest, EventsQueuedDuringAPostFollowItInOrder) {
    auto settings = uploaderSettings(server.URL(Kind::Product));
    settings.batchSize = 2;
    const auto uploader = AnalyticsUploader::make(settings);
    ASSERT_TRUE(uploader);
    std::vector<nlohmann::json> sent;
    for (int index = 0; index < 5; ++index) {
        sent.push_back({{"n", index}});
        uploader->enqueue(sent.back());
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return uploader->pendingCount() == 0; }, 10));
    EXPECT_EQ(server.collector.events(Kind::Product), sent);
    EXPECT_EQ(server.collector.envelopes(Kind::Product).size(), 3u);
}

struct RefusedSettingsCase {
    const char* name;
    std::function<void(AnalyticsUploadSettings&)> change;
};

void PrintTo(const RefusedSettingsCase& example, std::ostream* out) {
    *out << example.name;
}

class AnalyticsUploaderSettingsTest : public testing::Test,
                                      public testing::WithParamInterface<RefusedSettingsCase> {};

// Each case changes one setting of an https endpoint with a non-empty key, and make must then
// return null.
TEST_P(AnalyticsUploaderSettingsTest, AreRefused) {
    auto settings = uploaderSettings(url("https://127.0.0.1:9/collect/product"));
    GetParam().change(settings);
    EXPECT_EQ(AnalyticsUploader::make(settings), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AnalyticsUploaderSettingsTest,
    testing::Values(
        RefusedSettingsCase{
            "PlainHTTP",
            [](auto& settings) { settings.endpoint = url("http://127.0.0.1:9/collect/product"); }},
        RefusedSettingsCase{"EmptyKey", [](auto& settings) { settings.key = ""; }},
        RefusedSettingsCase{"KeyWithALineBreak",
                            [](auto& settings) { settings.key = "abc\r\nX-Injected: 1"; }},
        RefusedSettingsCase{"NoBatch", [](auto& settings) { settings.batchSize = 0; }},
        RefusedSettingsCase{"NoDelay", [](auto& settings) { settings.flushDelay = 0; }}),
    [](const testing::TestParamInfo<RefusedSettingsCase>& info) { return info.param.name; });

// The pipeline posts to the 503 route with debug logging on, and the product client is refused for
// a wrong key. The audience tracker is given a plain http endpoint and returns nullopt. The log
// must show each of these outcomes, yet contain none of the three keys.
TEST_F(AnalyticsUploadTest, KeysNeverReachTheLogOrTheRecord) {
    VerboseLogging verbose;
    LogCapture log;
    server.collector.expectKey(Kind::Product, "another key");

    const auto pipeline = setUpPipeline(server.URL("/unavailable"));
    pipeline->setDebugLogging(true);
    pipeline->track("video-play");
    pipeline->flush();
    waitForAnswer();

    const auto product = setUpProduct(server.URL(Kind::Product));
    product->track("user-session");
    product->flush();
    waitForAnswer();

    const auto tracker = AudienceTracker::trackerWithConfigId(
        kAudienceConfigId, url("http://127.0.0.1:9/collect/audience"));
    EXPECT_EQ(tracker->trackPageView("dashboard", nullptr, nullptr), std::nullopt);

    const std::string text = log.text();
    EXPECT_THAT(text, testing::HasSubstr("event pipeline: {\"event\":\"video-play\""));
    EXPECT_THAT(text, testing::HasSubstr("event pipeline: posting 1 events failed (status 503)"));
    EXPECT_THAT(text, testing::HasSubstr("product analytics: the collector refused 1 events"));
    EXPECT_THAT(text, testing::HasSubstr("audience tracker: events are not sent"));
    for (const std::string secret : {kPipelineKey, kProductToken, kAudienceConfigId}) {
        EXPECT_THAT(text, testing::Not(testing::HasSubstr(secret)));
        // The casts give the initializer list one element type, so the three different clients can
        // be walked in one loop.
        for (const AnalyticsClient* client : {static_cast<const AnalyticsClient*>(pipeline.get()),
                                              static_cast<const AnalyticsClient*>(product.get()),
                                              static_cast<const AnalyticsClient*>(tracker.get())}) {
            for (const auto& event : client->recorded()) {
                EXPECT_THAT(event.dump(), testing::Not(testing::HasSubstr(secret)));
            }
        }
    }
}

}  // namespace
