/*
 * Exercises the shared AudienceTracker: trackPageView returns an optional error, succeeds for
 * objects of scalar values or null, and records each page view with both attribute sets. A
 * rejected call records nothing. Segments stay unknown until a collector answers a flushed page
 * view. Segments the collector names are stored and survive resetSharedTracker, and a later answer
 * that names none leaves them unchanged.
 */
#include "platform/analytics/AudienceTracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"

using lumora::devserver::AnalyticsCollector;

namespace {

using namespace lumora::test;

class AudienceTrackerTest : public testing::Test {};

TEST_F(AudienceTrackerTest, RecordsAPageViewWithBothSetsOfAttributes) {
    const auto tracker = AudienceTracker::sharedTracker();
    // An empty optional means success, so EXPECT_FALSE checks that no error came back; string,
    // integer and boolean values are all accepted.
    EXPECT_FALSE(tracker->trackPageView("show-page", {{"endpoint", "Pelago App"}},
                                        {{"gender", "u"}, {"birth-year", 1990}, {"x", true}}));
    // Null for either attribute set is allowed and is recorded as an empty object, as the second
    // expected event shows.
    EXPECT_FALSE(tracker->trackPageView("dashboard", nullptr, nullptr));
    std::vector<nlohmann::json> events;
    // The time stamp is removed before comparing because the clock is not fixed here, which leaves
    // only the fields the call set.
    for (const auto& event : tracker->recorded()) {
        events.push_back(withoutTime(event));
    }
    EXPECT_THAT(events, testing::ElementsAre(
                            nlohmann::json{{"type", "pageView"},
                                           {"page", "show-page"},
                                           {"pageAttributes", {{"endpoint", "Pelago App"}}},
                                           {"userAttributes",
                                            {{"gender", "u"}, {"birth-year", 1990}, {"x", true}}}},
                            nlohmann::json{{"type", "pageView"},
                                           {"page", "dashboard"},
                                           {"pageAttributes", nlohmann::json::object()},
                                           {"userAttributes", nlohmann::json::object()}}));
}

// One rejected input: a page or user attribute set that is not an object, or that holds a nested
// object or a null value.
struct InvalidAttributesCase {
    const char* name;
    nlohmann::json pageAttributes;
    nlohmann::json userAttributes;
};

// Lets gtest print the case by its name alone instead of dumping the two JSON values.
void PrintTo(const InvalidAttributesCase& example, std::ostream* out) {
    *out << example.name;
}

class AudienceTrackerInvalidAttributesTest
    : public testing::Test,
      public testing::WithParamInterface<InvalidAttributesCase> {};

TEST_P(AudienceTrackerInvalidAttributesTest, GiveAnErrorAndRecordNothing) {
    const auto tracker = AudienceTracker::sharedTracker();
    const auto error =
        tracker->trackPageView("dashboard", GetParam().pageAttributes, GetParam().userAttributes);
    // ASSERT stops here if an error was wrongly not returned, since the lines below dereference
    // it.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, AudienceTrackerErrorDomain);
    EXPECT_EQ(error->code, AudienceTrackerErrorInvalidAttributes);
    EXPECT_THAT(error->localizedDescription(), testing::HasSubstr("attributes must be an object"));
    // The empty record shows a failed validation records nothing, whichever of the two sets was
    // wrong.
    EXPECT_TRUE(tracker->recorded().empty());
}

// The last argument names each instance after its case, so a failure reports which input was
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AudienceTrackerInvalidAttributesTest,
    testing::Values(
        InvalidAttributesCase{"PageAttributesAnArray", nlohmann::json::array({"a"}), nullptr},
        InvalidAttributesCase{"NestedPageAttribute", {{"video", {{"id", "v1"}}}}, nullptr},
        InvalidAttributesCase{"NullUserAttribute", nullptr, {{"user-id", nullptr}}},
        InvalidAttributesCase{"UserAttributesAString", nullptr, "u"}),
    [](const testing::TestParamInfo<InvalidAttributesCase>& info) { return info.param.name; });

TEST_F(AudienceTrackerTest, KnowsNoSegmentsBeforeTheServiceNamesAny) {
    EXPECT_EQ(AudienceTracker::sharedTracker()->segments(), std::nullopt);
}

TEST_F(AudienceTrackerTest, TheSegmentsTheCollectorNamesAreKeptAcrossLaunches) {
    CollectorServer server;
    server.collector.setAudienceSegments({"seg-a", "seg-b"});
    // A tracker built with a config id and the collector's URL talks to that server; the shared
    // tracker in the previous test had no server.
    const auto tracker = AudienceTracker::trackerWithConfigId(
        "abc123xyz", server.URL(AnalyticsCollector::Kind::Audience));
    EXPECT_EQ(tracker->trackPageView("dashboard", nullptr, nullptr), std::nullopt);
    tracker->flush();
    // Segments arrive asynchronously after flush, so the main run loop is driven until they
    // appear, with a limit of 10.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return tracker->segments().has_value(); }, 10));
    const std::vector<std::string> expected = {"seg-a", "seg-b"};
    EXPECT_EQ(tracker->segments(), expected);

    // After the reset, the new shared tracker reports the same segments, so they were persisted
    // rather than held in the old instance.
    AudienceTracker::resetSharedTracker();
    EXPECT_EQ(AudienceTracker::sharedTracker()->segments(), expected);
}

TEST_F(AudienceTrackerTest, AnAnswerWithoutSegmentsKeepsTheKnownOnes) {
    CollectorServer server;
    server.collector.setAudienceSegments({"seg-a"});
    const auto tracker = AudienceTracker::trackerWithConfigId(
        "abc123xyz", server.URL(AnalyticsCollector::Kind::Audience));
    EXPECT_EQ(tracker->trackPageView("dashboard", nullptr, nullptr), std::nullopt);
    tracker->flush();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return tracker->segments().has_value(); }, 10));

    // A server that has no segments to give answers without the key.
    CollectorServer silent;
    AudienceTracker::resetSharedTracker();
    const auto relaunched = AudienceTracker::trackerWithConfigId(
        "abc123xyz", silent.URL(AnalyticsCollector::Kind::Audience));
    EXPECT_EQ(relaunched->trackPageView("search", nullptr, nullptr), std::nullopt);
    relaunched->flush();
    // Waiting for the queue to drain, and then checking that the silent server got the one event,
    // shows the answer was received before segments are checked.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return relaunched->pendingCount() == 0; }, 10));
    EXPECT_EQ(silent.collector.events(AnalyticsCollector::Kind::Audience).size(), 1u);
    // The answer without a segments key did not clear the segments stored by the first server.
    EXPECT_EQ(relaunched->segments(), std::vector<std::string>{"seg-a"});
}

}  // namespace
