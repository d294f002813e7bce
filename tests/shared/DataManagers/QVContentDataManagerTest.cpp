/*
 * Drives the content data manager against the test server that ContentServiceTest provides, with
 * cache age measured on a manual clock and requests counted per route. A response is kept only
 * when it carries a usable max-age, and it is answered from memory until that age has strictly
 * passed. A refresh always fetches, and its result replaces the kept copy or drops it. A failed
 * fetch leaves the earlier copy in place. App parameters and watch records outlive memory warnings
 * and the passing of time. It also checks the watch-record lookups, the writes that fail before
 * any request or while offline, and the joint dashboard call.
 */
#include "shared/DataManagers/QVContentDataManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "tests/shared/Models/ModelFixtures.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"

namespace {

// Sets only the two identifiers that the history writes check; the second argument becomes
// externalMediaId.
std::shared_ptr<QVVideoObject> video(const char* videoId, const char* brightcoveId) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = videoId;
    video->externalMediaId = brightcoveId;
    return video;
}

// The cache runs on a manual clock; the network on the real run loop.
class QVContentDataManagerTest : public ContentServiceTest {
  protected:
    void SetUp() override {
        ContentServiceTest::SetUp();
        signIn("viewer-1");
    }

    // The dashboard as the service sends it, kept for `cacheControl` (none: no header).
    void serveDashboard(std::optional<std::string> cacheControl) {
        // Only the dashboard route is overridden; every other route keeps its default response,
        // which other tests expect to be cached without any header set here.
        server->overrideResponse("dashboard", {.body = loadFixture("dashboard.json").dump(),
                                               .cacheControl = std::move(cacheControl)});
    }

    // Reports a position so that the viewer has a watch record.
    void watch(const std::shared_ptr<QVVideoObject>& video, double position) {
        // Awaiting the write puts the record into the manager's cache before the test reads it
        // back.
        await(QVContentDataManager::submitUserHistoryForVideo(video, position));
    }

    // As a fixture member the clock exists before SetUp runs, so the whole test, sign-in included,
    // sees one manual time.
    ManualClockScope time;
};

TEST_F(QVContentDataManagerTest, AResponseIsAnsweredFromMemoryWithinItsMaxAge) {
    serveDashboard("public, max-age=120");
    const auto first = await(QVContentDataManager::getDashboardByRefreshingData(false));
    ASSERT_TRUE(first);

    // With max-age=120, ages 100 and 120 both still hit memory, because the entry expires only
    // once its age exceeds 120.
    for (const double step : {100.0, 20.0}) {
        time.advance(step);
        EXPECT_EQ(await(QVContentDataManager::getDashboardByRefreshingData(false)), first);
        EXPECT_EQ(server->requestCount("dashboard"), 1);
    }

    // One more second brings the age to 121, past the max-age, so this call goes to the server.
    time.advance(1);
    const auto again = await(QVContentDataManager::getDashboardByRefreshingData(false));
    EXPECT_NE(again, first);
    EXPECT_EQ(server->requestCount("dashboard"), 2);
}

TEST_F(QVContentDataManagerTest, ARefreshFetchesEvenWhileTheEntryIsLive) {
    serveDashboard("max-age=120");
    const auto first = await(QVContentDataManager::getDashboardByRefreshingData(false));
    // The refresh ignores the live entry, and its result replaces that entry: the next non-refresh
    // call returns the refreshed object without sending a request.
    const auto refreshed = await(QVContentDataManager::getDashboardByRefreshingData(true));
    EXPECT_NE(refreshed, first);
    EXPECT_EQ(server->requestCount("dashboard"), 2);
    EXPECT_EQ(await(QVContentDataManager::getDashboardByRefreshingData(false)), refreshed);
    EXPECT_EQ(server->requestCount("dashboard"), 2);

    // A refresh that may not be kept still drops the copy it replaces.
    serveDashboard(std::nullopt);
    await(QVContentDataManager::getDashboardByRefreshingData(true));
    await(QVContentDataManager::getDashboardByRefreshingData(false));
    // Two earlier requests plus these two: the non-refresh call found nothing in memory to answer
    // from.
    EXPECT_EQ(server->requestCount("dashboard"), 4);
}

TEST_F(QVContentDataManagerTest, AResponseWithoutMaxAgeIsNeverCached) {
    for (const auto& cacheControl :
         {std::optional<std::string>(), std::optional<std::string>("no-cache, max-age=0")}) {
        // One pass with no header and one with max-age=0; resetting the counters lets each pass
        // count its own four calls.
        server->resetCounters();
        serveDashboard(cacheControl);
        await(QVContentDataManager::getDashboardByRefreshingData(false));
        await(QVContentDataManager::getDashboardByRefreshingData(false));
        await(QVContentDataManager::getDashboardByRefreshingData(true));
        await(QVContentDataManager::getDashboardByRefreshingData(false));
        // Four calls make four requests, because neither the first response nor the refreshed one
        // was kept.
        EXPECT_EQ(server->requestCount("dashboard"), 4);
    }
}

TEST_F(QVContentDataManagerTest, AFailedRefreshLeavesTheEarlierEntryInPlace) {
    serveDashboard("max-age=120");
    const auto cached = await(QVContentDataManager::getDashboardByRefreshingData(false));

    server->overrideResponse("dashboard", {.status = 500, .body = R"({"error":"down"})"});
    // A 500 status rejects the promise with the serializer's bad-status code instead of resolving
    // it.
    const NSError error = awaitError(QVContentDataManager::getDashboardByRefreshingData(true));
    EXPECT_EQ(error.code, JSONResponseSerializer::ErrorCodeBadStatus);

    // The refresh failed, so the entry from the first call is still served, and only two requests
    // went out.
    EXPECT_EQ(await(QVContentDataManager::getDashboardByRefreshingData(false)), cached);
    EXPECT_EQ(server->requestCount("dashboard"), 2);
}

TEST_F(QVContentDataManagerTest, TwoShowsAreCachedApart) {
    // Both shows are fetched with their default responses and no header set here, and each
    // identifier gets its own entry.
    const auto harbour = await(QVContentDataManager::getShowByIdentifier("harbour-lights", false));
    const auto ward = await(QVContentDataManager::getShowByIdentifier("night-ward", false));
    ASSERT_TRUE(harbour && harbour->show && ward && ward->show);
    EXPECT_EQ(harbour->show->showId, "harbour-lights");
    EXPECT_EQ(ward->show->showId, "night-ward");

    // Refreshing one show replaces only that show's entry; the other keeps its object and a
    // request count of one.
    const auto refreshed = await(QVContentDataManager::getShowByIdentifier("harbour-lights", true));
    EXPECT_NE(refreshed, harbour);
    EXPECT_EQ(await(QVContentDataManager::getShowByIdentifier("night-ward", false)), ward);
    EXPECT_EQ(await(QVContentDataManager::getShowByIdentifier("harbour-lights", false)), refreshed);
    EXPECT_EQ(server->requestCount("show/harbour-lights"), 2);
    EXPECT_EQ(server->requestCount("show/night-ward"), 1);
}

TEST_F(QVContentDataManagerTest, EveryCachedResourceAnswersFromMemoryWithoutRefresh) {
    // Seven resources with one request each on first use; twenty-nine seconds later every one
    // still answers from memory, so each is kept at least that long.
    const auto everything = [] {
        return allOf(QVContentDataManager::getAppParametersByRefreshingData(false),
                     QVContentDataManager::getAllShowsByRefreshingData(false),
                     QVContentDataManager::getRecommendationsForVideoWithId("hl-s01e01", false),
                     QVContentDataManager::getHelpByRefreshingData(false),
                     QVContentDataManager::getPrivacyPolicyByRefreshingData(false),
                     QVContentDataManager::getLiveProgrammeGuideByRefreshingData(false),
                     QVContentDataManager::getUserHistoryByRefreshingData(false));
    };
    const auto first = await(everything());
    const int sent = server->totalRequestCount();
    EXPECT_EQ(sent, 7);
    time.advance(29);
    EXPECT_EQ(await(everything()), first);
    EXPECT_EQ(server->totalRequestCount(), sent);
}

TEST_F(QVContentDataManagerTest, AppParametersAndWatchRecordsNeverExpireAndAreNeverEvicted) {
    serveDashboard("max-age=120");
    // Fetching the app parameters also installs them in the shared helper, as the next check
    // shows.
    const auto appParams = await(QVContentDataManager::getAppParametersByRefreshingData(false));
    ASSERT_TRUE(appParams);
    EXPECT_EQ(QVAppParamsHelper::sharedInstance()->appParams(), appParams);
    const auto records = await(QVContentDataManager::getUserHistoryByRefreshingData(false));
    await(QVContentDataManager::getDashboardByRefreshingData(false));

    // A memory warning drops the dashboard well within its max-age, and nothing else.
    NSNotificationCenter::defaultCenter().postNotificationName(
        UIApplicationDidReceiveMemoryWarningNotification);
    // Three requests so far: app parameters, history and dashboard. The re-reads after the memory
    // warning add none.
    EXPECT_EQ(await(QVContentDataManager::getAppParametersByRefreshingData(false)), appParams);
    EXPECT_EQ(await(QVContentDataManager::getUserHistoryByRefreshingData(false)), records);
    EXPECT_EQ(server->totalRequestCount(), 3);
    // The dropped dashboard is fetched again, its second request and the fourth overall.
    await(QVContentDataManager::getDashboardByRefreshingData(false));
    EXPECT_EQ(server->requestCount("dashboard"), 2);

    // A year of clock time passes. The two never-expiring entries still answer from memory, so the
    // total stays at the four requests counted above.
    time.advance(365.0 * 24 * 3600);
    EXPECT_EQ(await(QVContentDataManager::getAppParametersByRefreshingData(false)), appParams);
    EXPECT_EQ(await(QVContentDataManager::getUserHistoryByRefreshingData(false)), records);
    EXPECT_EQ(server->totalRequestCount(), 4);
}

TEST_F(QVContentDataManagerTest, EveryFetchOfTheAppParametersUpdatesTheHelper) {
    // The helper starts empty; nothing in the fixture setup fetches app parameters.
    EXPECT_EQ(QVAppParamsHelper::sharedInstance()->appParams(), nullptr);
    // Even forced fetches update the helper, so it ends holding the latest object, not the first.
    const auto first = await(QVContentDataManager::getAppParametersByRefreshingData(true));
    const auto second = await(QVContentDataManager::getAppParametersByRefreshingData(true));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(QVAppParamsHelper::sharedInstance()->appParams(), second);
}

TEST_F(QVContentDataManagerTest, ClearCacheKeepsOnlyTheAppParameters) {
    serveDashboard("max-age=120");
    const auto appParams = await(QVContentDataManager::getAppParametersByRefreshingData(false));
    await(QVContentDataManager::getDashboardByRefreshingData(false));
    watch(video("hl-s01e01", "6100001"), 30);
    // The awaited write has put a record into the progress lookup.
    ASSERT_TRUE(QVContentDataManager::currentProgressForVideoWithId("hl-s01e01"));

    // clearCache drops the dashboard, the history records and the progress lookup, but keeps the
    // app parameters.
    QVContentDataManager::clearCache();

    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("hl-s01e01"), nullptr);
    EXPECT_TRUE(QVContentDataManager::allHistoryRecords().empty());
    // The app parameters still come from memory, so that route has only its single request.
    EXPECT_EQ(await(QVContentDataManager::getAppParametersByRefreshingData(false)), appParams);
    EXPECT_EQ(server->requestCount("app-params/iphone"), 1);
    await(QVContentDataManager::getDashboardByRefreshingData(false));
    EXPECT_EQ(server->requestCount("dashboard"), 2);

    // Fetching the history again restores the record from the server with the position that the
    // write sent.
    await(QVContentDataManager::getUserHistoryByRefreshingData(false));
    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("hl-s01e01")->currentPosition,
              30);
}

TEST_F(QVContentDataManagerTest, WatchRecordsAreAnsweredByVideoIdOnceFetched) {
    EXPECT_TRUE(QVContentDataManager::allHistoryRecords().empty());
    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("hl-s01e01"), nullptr);

    watch(video("hl-s01e01", "6100001"), 30);
    watch(video("nw-s01e01", "6100009"), 12.5);

    const auto records = QVContentDataManager::allHistoryRecords();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records.at("hl-s01e01")->currentPosition, 30);
    EXPECT_EQ(records.at("nw-s01e01")->currentPosition, 12.5);
    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("nw-s01e01"),
              records.at("nw-s01e01"));
    // Lookup by video id is case-sensitive: the upper-case id finds nothing.
    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("NW-S01E01"), nullptr);

    // Delete resolves with the history that remains, one record here, and removes the deleted
    // record from both lookups.
    const auto remaining =
        await(QVContentDataManager::deleteUserHistoryForVideo(video("hl-s01e01", "6100001")));
    ASSERT_TRUE(remaining);
    EXPECT_EQ(remaining->history.size(), 1U);
    EXPECT_EQ(QVContentDataManager::currentProgressForVideoWithId("hl-s01e01"), nullptr);
    EXPECT_EQ(QVContentDataManager::allHistoryRecords().size(), 1U);
}

TEST_F(QVContentDataManagerTest, AFailedWriteLeavesTheCachedRecordsAsTheyWere) {
    const auto shown = video("hl-s01e01", "6100001");
    watch(shown, 30);
    // Attaching the cached record gives a played percentage, used below to show that the record is
    // unchanged.
    shown->history = QVContentDataManager::currentProgressForVideoWithId("hl-s01e01");
    const double progress = shown->percentageOfVideoPlayed();

    // With the network unreachable, both the write and the delete reject with error 3000 in the
    // app error domain.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    const NSError offline = awaitError(QVContentDataManager::submitUserHistoryForVideo(shown, 90));
    EXPECT_EQ(offline, NSError::errorWithDomain(QVAppErrorDomain, 3000));
    const NSError deleteOffline =
        awaitError(QVContentDataManager::deleteUserHistoryForVideo(shown));
    EXPECT_EQ(deleteOffline.code, 3000);

    // The record keeps position 30 rather than the rejected 90, and the rejected delete did not
    // remove it.
    const auto record = QVContentDataManager::currentProgressForVideoWithId("hl-s01e01");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->currentPosition, 30);
    shown->history = record;
    EXPECT_EQ(shown->percentageOfVideoPlayed(), progress);
}

TEST_F(QVContentDataManagerTest, AVideoWithoutItsIdentifiersIsRefusedWithoutARequest) {
    // A null video, one without videoId and one without externalMediaId; the last two are reset
    // just below.
    const std::shared_ptr<QVVideoObject> videos[] = {nullptr, video("hl-s01e01", "6100001"),
                                                     video("hl-s01e01", "6100001")};
    videos[1]->videoId.reset();
    videos[2]->externalMediaId.reset();
    // The request serializer rejects each as invalid parameters, and none of the six calls reaches
    // the server.
    for (const auto& incomplete : videos) {
        const NSError posted =
            awaitError(QVContentDataManager::submitUserHistoryForVideo(incomplete, 5));
        const NSError deleted =
            awaitError(QVContentDataManager::deleteUserHistoryForVideo(incomplete));
        EXPECT_EQ(posted.domain, JSONRequestSerializer::ErrorDomain);
        EXPECT_EQ(deleted.code, JSONRequestSerializer::ErrorCodeInvalidParameters);
    }
    EXPECT_EQ(server->totalRequestCount(), 0);
}

TEST_F(QVContentDataManagerTest, TheJointDashboardCallAnswersAllThreeInOrder) {
    serveDashboard("max-age=120");
    watch(video("hl-s01e01", "6100001"), 30);

    // The joint call resolves to the dashboard, the history records and the watching list, in that
    // order.
    const auto [dashboard, records, watching] =
        await(QVContentDataManager::getDashboardAndHistoryByRefreshingData(false));
    ASSERT_TRUE(dashboard && records && watching);
    EXPECT_FALSE(dashboard->sections.empty());
    ASSERT_EQ(records->history.size(), 1U);
    ASSERT_EQ(watching->history.size(), 1U);
    EXPECT_EQ(watching->history[0]->videoId, "hl-s01e01");

    // The records and the "watching" list are fetched every time; the dashboard by its age.
    await(QVContentDataManager::getDashboardAndHistoryByRefreshingData(false));
    // Dashboard once, since its 120-second entry answers the second call; watching twice, once per
    // joint call; history three times, from the write and the two joint calls.
    EXPECT_EQ(server->requestCount("dashboard"), 1);
    EXPECT_EQ(server->requestCount("user/history/watching"), 2);
    EXPECT_EQ(server->requestCount("user/history"), 3);
}

TEST_F(QVContentDataManagerTest, AFailedWatchingListRejectsTheJointCallButCachesTheRest) {
    serveDashboard("max-age=120");
    server->overrideResponse("user/history/watching", {.status = 500, .body = R"({"e":1})"});
    watch(video("hl-s01e01", "6100001"), 30);
    // Clearing the cache makes the joint call fetch all three, so the failing watching list is
    // actually requested.
    QVContentDataManager::clearCache();

    const NSError error =
        awaitError(QVContentDataManager::getDashboardAndHistoryByRefreshingData(false));
    // The joint call rejects with the watching list's bad-status error.
    EXPECT_EQ(error.domain, JSONResponseSerializer::ErrorDomain);
    EXPECT_EQ(error.code, JSONResponseSerializer::ErrorCodeBadStatus);

    // The other two may still be in flight when the joint promise rejects.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [] { return QVContentDataManager::currentProgressForVideoWithId("hl-s01e01") != nullptr; },
        10));
    // The dashboard that the failed joint call fetched was still kept, so a later call sends no
    // new request.
    const int sent = server->requestCount("dashboard");
    EXPECT_EQ(sent, 1);
    await(QVContentDataManager::getDashboardByRefreshingData(false));
    EXPECT_EQ(server->requestCount("dashboard"), sent);
}

TEST_F(QVContentDataManagerTest, TheLiveGuidesBroadcastsCarryTheirChannelsStreamAndNames) {
    const auto guide = await(QVContentDataManager::getLiveProgrammeGuideByRefreshingData(false));
    ASSERT_TRUE(guide);
    ASSERT_FALSE(guide->channels.empty());
    // Each broadcast must copy its channel's title, display name and live rendition; a channel
    // with no broadcasts or no rendition fails the test.
    for (const auto& channel : guide->channels) {
        ASSERT_FALSE(channel->broadcasts.empty());
        for (const auto& broadcast : channel->broadcasts) {
            EXPECT_EQ(broadcast->channelName, channel->title);
            EXPECT_EQ(broadcast->displayName, channel->displayName);
            ASSERT_TRUE(channel->videoRendition);
            EXPECT_EQ(broadcast->liveStreamRendition, channel->videoRendition->videoCloud);
            EXPECT_TRUE(broadcast->liveStreamRendition);
        }
    }
    // The second call answers from memory, and the copied fields are still set on the cached
    // objects.
    const auto cached = await(QVContentDataManager::getLiveProgrammeGuideByRefreshingData(false));
    EXPECT_EQ(cached, guide);
    EXPECT_EQ(cached->channels[0]->broadcasts[0]->channelName, guide->channels[0]->title);
}

}  // namespace
