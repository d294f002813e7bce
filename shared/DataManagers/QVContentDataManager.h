#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/foundation/NSCache.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"
#include "shared/DataManagers/QVCacheEntry.h"
#include "shared/Models/QVAllShows.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVLiveProgrammeGuide.h"
#include "shared/Models/QVPrivacyPolicy.h"
#include "shared/Models/QVServiceResult.h"
#include "shared/Models/QVSingleShow.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVUserHistoryRecord.h"
#include "shared/Models/QVUserHistoryRecords.h"
#include "shared/Models/QVVideoObject.h"
#include "shared/Models/QVVideoRecommendations.h"

// Posted (object none) once the service has accepted a new watch position; screens showing the
// watch history fetch it again.
inline constexpr NSNotificationName kQVUserHistoryDidUpdate = "kQVUserHistoryDidUpdate";

// The dashboard, the user's watch records and the "watching" list, as the dashboard loads them.
using QVDashboardAndHistory =
    std::tuple<std::shared_ptr<QVDashboard>, std::shared_ptr<QVUserHistoryRecords>,
               std::shared_ptr<QVUserHistory>>;

// The one door to the content service. Each resource is fetched through an in-memory cache:
// without `refresh` a live cached copy answers at once; otherwise the content client fetches it,
// and the result is kept for the max-age of the response's Cache-Control (not at all without
// one). A memory warning empties the cache, but for the app parameters and the watch records,
// which never expire and are never evicted. Every
// rejection is the content client's, unchanged, and a failed fetch leaves the cache as it was.
// All calls and continuations run on the main run loop.
class QVContentDataManager {
  public:
    static std::shared_ptr<QVContentDataManager> sharedInstance();
    // Drops the shared instance and its cache (between tests).
    static void resetSharedInstance();

    // Also keeps the fetched parameters in QVAppParamsHelper.
    static Promise<std::shared_ptr<QVAppParams>> getAppParametersByRefreshingData(bool refresh);
    // Fetches the dashboard (with `refresh`), the "watching" list and the watch records (always
    // refreshed) at once. Rejects as soon as one fails; the others are cached all the same.
    static Promise<QVDashboardAndHistory> getDashboardAndHistoryByRefreshingData(bool refresh);
    static Promise<std::shared_ptr<QVDashboard>> getDashboardByRefreshingData(bool refresh);
    static Promise<std::shared_ptr<QVAllShows>> getAllShowsByRefreshingData(bool refresh);
    static Promise<std::shared_ptr<QVSingleShow>> getShowByIdentifier(const std::string& showId,
                                                                      bool refresh);
    static Promise<std::shared_ptr<QVVideoRecommendations>> getRecommendationsForVideoWithId(
        const std::string& videoId, bool refresh);
    static Promise<std::shared_ptr<QVUserHistory>> getUserWatchingHistoryByRefreshingData(
        bool refresh);
    static Promise<std::shared_ptr<QVHelp>> getHelpByRefreshingData(bool refresh);
    static Promise<std::shared_ptr<QVPrivacyPolicy>> getPrivacyPolicyByRefreshingData(bool refresh);
    // Each broadcast of the guide gets its channel's live stream and names before it is cached.
    static Promise<std::shared_ptr<QVLiveProgrammeGuide>> getLiveProgrammeGuideByRefreshingData(
        bool refresh);
    static Promise<std::shared_ptr<QVUserHistoryRecords>> getUserHistoryByRefreshingData(
        bool refresh);

    // Reports the watch position (seconds) of `video`; the records the service answers replace
    // the cached ones. A video without a video id or platform id rejects without a request.
    static Promise<std::shared_ptr<QVUserHistoryRecords>> submitUserHistoryForVideo(
        const std::shared_ptr<QVVideoObject>& video, double position);
    static Promise<std::shared_ptr<QVUserHistoryRecords>> deleteUserHistoryForVideo(
        const std::shared_ptr<QVVideoObject>& video);

    // The cached watch records by video id (a later record of the same video wins); empty
    // before the records are fetched.
    static std::map<std::string, std::shared_ptr<QVUserHistoryRecord>> allHistoryRecords();
    // The first cached watch record of the video; nullptr when there is none.
    static std::shared_ptr<QVUserHistoryRecord> currentProgressForVideoWithId(
        const std::string& videoId);

    // Empties the cache for sign-out, all but the app parameters.
    static void clearCache();

  private:
    using Send = std::function<Promise<std::shared_ptr<QVServiceResult>>()>;

    // Entries that stay until replaced, invalidated or cleared.
    std::map<std::string, std::shared_ptr<QVCacheEntry>> cacheDictionary_;
    // Entries the system may drop at any time (on a memory warning).
    NSCache<std::string, QVCacheEntry> cache_;

    template <class Model>
    static Promise<std::shared_ptr<Model>> _fetch(
        const std::string& key, bool refresh, Send send, std::optional<long> forcedTTL,
        std::function<void(const std::shared_ptr<Model>&)> beforeStoring = nullptr);
    static Promise<std::shared_ptr<QVUserHistoryRecords>> _storeUserHistory(Send send);

    std::shared_ptr<QVCacheEntry> _cacheEntryForKey(const std::string& key) const;
    void _updateCacheValueForKey(const std::string& key, const QVServiceResult& result,
                                 std::optional<long> forcedTTL);
    void _invalidateCacheValueForKey(const std::string& key);
    static bool _isGuaranteedKey(const std::string& key);
    std::shared_ptr<QVUserHistoryRecords> _cachedUserHistory() const;
};
