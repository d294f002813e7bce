/*
 * Tests ProductAnalytics, the shared client that records track, identify, people and push events
 * under a distinct id. The table-driven cases compare the record against expected events stamped
 * at a fixed clock time. The fixture tests then advance a manual clock to check timed events.
 * Other tests cover how the distinct id is made and persisted, and that a launch from a push
 * tracks that push. A second setup is ignored, and the record keeps only the newest recordLimit
 * events.
 */
#include "platform/analytics/ProductAnalytics.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUUID.h"

namespace {

using namespace lumora::test;

// Stands for the client's distinct id at the time of the call.
constexpr const char* kCurrentId = "<current distinct id>";

// One table row: calls made on the client and the events they must record, with time filled in by
// the test.
struct RecordingCase {
    const char* name;
    std::function<void(ProductAnalytics&)> call;
    std::vector<nlohmann::json> expected;
};

void PrintTo(const RecordingCase& example, std::ostream* out) {
    *out << example.name;
}

class ProductAnalyticsRecordingTest : public testing::Test,
                                      public testing::WithParamInterface<RecordingCase> {};

TEST_P(ProductAnalyticsRecordingTest, RecordsWhatItIsAskedToSend) {
    ManualClockScope clock(1'700'000'000);
    const auto client = ProductAnalytics::sharedInstance();
    // The id is read before the calls because identify may change it; expected events written with
    // kCurrentId use this earlier value.
    const std::string idBefore = client->distinctId();
    GetParam().call(*client);

    std::vector<nlohmann::json> expected;
    for (auto event : GetParam().expected) {
        // Events naming an explicit id, such as user-7, keep it, which checks that identify itself
        // carries the new id.
        if (event["distinctId"] == kCurrentId) {
            event["distinctId"] = idBefore;
        }
        event["time"] = 1'700'000'000;
        expected.push_back(event);
    }
    EXPECT_EQ(client->recorded(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ProductAnalyticsRecordingTest,
    testing::Values(RecordingCase{"TrackWithoutTimer",
                                  [](ProductAnalytics& client) {
                                      // No timeEvent precedes this call, so the properties carry
                                      // no $duration key.
                                      client.track("play", {{"a", 1}});
                                  },
                                  {{{"type", "track"},
                                    {"event", "play"},
                                    {"distinctId", kCurrentId},
                                    {"properties", {{"a", 1}}}}}},
                    RecordingCase{"IdentifyWithItsOwnIdThenPeopleSet",
                                  [](ProductAnalytics& client) {
                                      // Identifying with the current id still records an identify
                                      // event, and the peopleSet that follows keeps that id.
                                      client.identify(client.distinctId());
                                      // An empty string value is kept as given, not dropped from
                                      // the properties.
                                      client.people().set({{"$email", "a@b.c"}, {"user_id", ""}});
                                  },
                                  {{{"type", "identify"}, {"distinctId", kCurrentId}},
                                   {{"type", "peopleSet"},
                                    {"distinctId", kCurrentId},
                                    {"properties", {{"$email", "a@b.c"}, {"user_id", ""}}}}}},
                    RecordingCase{"IdentifyNamesTheIdOfLaterEvents",
                                  [](ProductAnalytics& client) {
                                      // Both the identify event and the later peopleSet carry the
                                      // new id, not the one from before the call.
                                      client.identify("user-7");
                                      client.people().set({{"user_id", "user-7"}});
                                  },
                                  {{{"type", "identify"}, {"distinctId", "user-7"}},
                                   {{"type", "peopleSet"},
                                    {"distinctId", "user-7"},
                                    {"properties", {{"user_id", "user-7"}}}}}},
                    RecordingCase{
                        "PushDeviceTokensAsLowerCaseHex",
                        [](ProductAnalytics& client) {
                            // Removing all tokens is recorded as its own event even though no
                            // token was added before.
                            client.people().removeAllPushDeviceTokens();
                            // The token is raw bytes, including a zero byte, so the length is
                            // passed explicitly. Each byte is written as two lowercase hex digits,
                            // so four bytes give the eight-character token expected below.
                            client.people().addPushDeviceToken(std::string("\x00\xab\xFF\x10", 4));
                        },
                        {{{"type", "peopleRemoveAllPushDeviceTokens"}, {"distinctId", kCurrentId}},
                         {{"type", "peopleAddPushDeviceToken"},
                          {"distinctId", kCurrentId},
                          {"token", "00abff10"}}}},
                    RecordingCase{"PushNotification",
                                  [](ProductAnalytics& client) {
                                      // The payload is recorded whole under payload, nested
                                      // objects included.
                                      client.trackPushNotification({{"link", {{"type", "show"}}}});
                                  },
                                  {{{"type", "pushNotification"},
                                    {"distinctId", kCurrentId},
                                    {"payload", {{"link", {{"type", "show"}}}}}}}},
                    RecordingCase{"BadInputIsDropped",
                                  [](ProductAnalytics& client) {
                                      // Each of these calls is rejected without a recorded event:
                                      // an empty id, people properties or a push payload that is
                                      // not an object, an empty token, and track properties that
                                      // are not an object.
                                      client.identify("");
                                      client.people().set(nlohmann::json::array({"x"}));
                                      client.people().addPushDeviceToken("");
                                      client.trackPushNotification("text");
                                      client.track("play", 3);
                                  },
                                  {}}),
    [](const testing::TestParamInfo<RecordingCase>& info) { return info.param.name; });

class ProductAnalyticsTest : public testing::Test {
  protected:
    // Collects just the properties of each recorded event, so the timer tests compare only what
    // the timer adds.
    std::vector<nlohmann::json> trackedProperties() const {
        std::vector<nlohmann::json> properties;
        for (const auto& event : ProductAnalytics::sharedInstance()->recorded()) {
            properties.push_back(event["properties"]);
        }
        return properties;
    }

    // Default-constructed, so each test starts from the manual clock's own starting time and moves
    // it with advance.
    ManualClockScope clock;
};

TEST_F(ProductAnalyticsTest, ATimedEventCarriesTheSecondsSinceItsTimerStarted) {
    const auto client = ProductAnalytics::sharedInstance();
    client->timeEvent("user-session");
    clock.advance(42.5);
    // The elapsed seconds are appended as $duration next to the caller's properties, with the
    // fraction kept: 42.5.
    client->track("user-session", {{"endpoint", "Pelago App"}});
    EXPECT_THAT(trackedProperties(), testing::ElementsAre(nlohmann::json{{"endpoint", "Pelago App"},
                                                                         {"$duration", 42.5}}));
}

TEST_F(ProductAnalyticsTest, TrackingClosesTheTimer) {
    const auto client = ProductAnalytics::sharedInstance();
    client->timeEvent("user-session");
    clock.advance(3);
    client->track("user-session");
    clock.advance(3);
    // The first track consumed the timer, so the second one gets an empty property object and no
    // $duration.
    client->track("user-session");
    EXPECT_THAT(trackedProperties(),
                testing::ElementsAre(nlohmann::json{{"$duration", 3.0}}, nlohmann::json::object()));
}

TEST_F(ProductAnalyticsTest, TimingAgainRestartsTheTimer) {
    const auto client = ProductAnalytics::sharedInstance();
    client->timeEvent("video-session");
    clock.advance(10);
    // A second timeEvent restarts the timer, so the result is 5 seconds, not 10 + 5 = 15.
    client->timeEvent("video-session");
    clock.advance(5);
    client->track("video-session");
    EXPECT_THAT(trackedProperties(), testing::ElementsAre(nlohmann::json{{"$duration", 5.0}}));
}

TEST_F(ProductAnalyticsTest, TimersOfDifferentEventsRunSideBySide) {
    const auto client = ProductAnalytics::sharedInstance();
    client->timeEvent("user-session");
    clock.advance(100);
    client->timeEvent("video-session");
    clock.advance(20);
    client->track("video-session");
    clock.advance(1);
    // The timer started at 0, so 100 + 20 + 1 = 121 seconds have passed; the computed value
    // replaces the caller's own $duration. The video timer gave 20 and was closed independently.
    client->track("user-session", {{"$duration", "caller's"}});
    EXPECT_THAT(trackedProperties(), testing::ElementsAre(nlohmann::json{{"$duration", 20.0}},
                                                          nlohmann::json{{"$duration", 121.0}}));
}

TEST_F(ProductAnalyticsTest, AClockSetBackGivesNoNegativeDuration) {
    const auto client = ProductAnalytics::sharedInstance();
    client->timeEvent("user-session");
    // Moving the clock back 60 seconds would give a negative difference; the test expects it
    // clamped to 0.0.
    clock.clock().set(clock.clock().now() - 60);
    client->track("user-session");
    EXPECT_THAT(trackedProperties(), testing::ElementsAre(nlohmann::json{{"$duration", 0.0}}));
}

TEST_F(ProductAnalyticsTest, TheDistinctIdIsMadeOnceAndKeptAcrossLaunches) {
    const std::string first = ProductAnalytics::sharedInstance()->distinctId();
    // A fresh id is a UUID string; streaming it into the failure message shows the id when the
    // parse fails.
    EXPECT_TRUE(NSUUID::makeWithUUIDString(first)) << first;
    ProductAnalytics::resetSharedInstance();
    // The same id after reset shows it was stored, not regenerated for the new instance.
    EXPECT_EQ(ProductAnalytics::sharedInstance()->distinctId(), first);

    ProductAnalytics::sharedInstance()->identify("user-9");
    ProductAnalytics::resetSharedInstance();
    // identify replaces the stored id, so it too survives the reset.
    EXPECT_EQ(ProductAnalytics::sharedInstance()->distinctId(), "user-9");
}

TEST_F(ProductAnalyticsTest, ALaunchFromAPushTracksThatPush) {
    const nlohmann::json payload = {{"link", {{"type", "video"}, {"videoId", "v1"}}}};
    // The launch options carry a push payload under the remote-notification key, and setup records
    // exactly one pushNotification event from it.
    const auto client = ProductAnalytics::sharedInstanceWithToken(
        "0123456789abcdef0123456789abcdef",
        {{"UIApplicationLaunchOptionsRemoteNotificationKey", payload}});
    ASSERT_EQ(client->recorded().size(), 1u);
    EXPECT_EQ(client->recorded()[0]["type"], "pushNotification");
    EXPECT_EQ(client->recorded()[0]["payload"], payload);
}

TEST_F(ProductAnalyticsTest, AnOrdinaryLaunchTracksNothing) {
    const auto client = ProductAnalytics::sharedInstanceWithToken("token", nullptr);
    EXPECT_TRUE(client->isSetUp());
    EXPECT_TRUE(client->recorded().empty());
}

TEST_F(ProductAnalyticsTest, ASecondSetUpIsIgnored) {
    const auto client = ProductAnalytics::sharedInstanceWithToken("token", nullptr);
    // The second call returns the first client and neither switches token nor tracks the push in
    // its options.
    const auto again = ProductAnalytics::sharedInstanceWithToken(
        "other", {{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"a", 1}}}});
    EXPECT_EQ(again, client);
    EXPECT_TRUE(client->recorded().empty());
}

TEST_F(ProductAnalyticsTest, TheRecordKeepsTheLatestEvents) {
    const auto client = ProductAnalytics::sharedInstance();
    // Tracking recordLimit + 3 events overflows the record by three, so e0, e1 and e2 are dropped
    // first.
    for (std::size_t index = 0; index < AnalyticsClient::recordLimit + 3; ++index) {
        client->track("e" + std::to_string(index));
    }
    const auto recorded = client->recorded();
    ASSERT_EQ(recorded.size(), AnalyticsClient::recordLimit);
    EXPECT_EQ(recorded.front()["event"], "e3");
    // The newest event, with index recordLimit + 2, stays last, so order is kept while the oldest
    // are evicted.
    EXPECT_EQ(recorded.back()["event"], "e" + std::to_string(AnalyticsClient::recordLimit + 2));
}

}  // namespace
