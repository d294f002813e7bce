/*
 * Fetches the content service's root models through QVContentSessionManager and caches them in a
 * lazily made shared instance. Every fetch goes through _fetch: without refresh it answers a live
 * cache entry at once, otherwise it sends the request, runs an optional hook on the model and
 * stores the result. Keys listed in kItemsInGuaranteedCache live in cacheDictionary_; all other
 * keys live in cache_. History writes send a change and cache the full record list they get back
 * under the user-history key, which the progress lookups read without any request.
 */
#include "shared/DataManagers/QVContentDataManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/net/JSONRequestSerializer.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"

namespace {

// Cache keys. The per-item ones get "-" and an id appended by keyWithIdentifier.
constexpr const char* kAppParamsKey = "QVAppParamsContentCacheKey";
constexpr const char* kUserHistoryKey = "QVUserHistoryCacheKey";
constexpr const char* kDashboardKey = "QVDashboardContentCacheKey";
constexpr const char* kAllShowsKey = "kQVAllShowsCacheKey";
constexpr const char* kSingleShowKey = "kQVSingleShowCacheKey";
constexpr const char* kVideoRecommendationsKey = "kQVSingleVideoRecommendationCacheKey";
constexpr const char* kUserWatchingHistoryKey = "QVUserWatchingHistoryCacheKey";
constexpr const char* kHelpKey = "QVHelpCacheKey";
constexpr const char* kPrivacyPolicyKey = "QVPrivacyPolicyCacheKey";
constexpr const char* kLiveProgrammeGuideKey = "kQVLiveProgrammeGuideCacheKey";

// Kept in the store the system never empties, in this order.
constexpr std::array<std::string_view, 2> kItemsInGuaranteedCache = {kAppParamsKey,
                                                                     kUserHistoryKey};

// For example, kSingleShowKey with the show id "42" gives "kQVSingleShowCacheKey-42", so each show
// is cached separately.
std::string keyWithIdentifier(const char* key, const std::string& identifier) {
    return std::string(key) + "-" + identifier;
}

// A function-local static. resetSharedInstance empties it, and the next sharedInstance call makes
// a new manager with empty caches.
std::shared_ptr<QVContentDataManager>& sharedManager() {
    static std::shared_ptr<QVContentDataManager> instance;
    return instance;
}

// The video's id and platform id, which its watch record is written under.
struct WatchRecordIdentifiers {
    std::string videoId;
    std::string brightcoveId;
};

std::optional<WatchRecordIdentifiers> watchRecordIdentifiers(
    const std::shared_ptr<QVVideoObject>& video) {
    // Both ids are required. A video lacking either has its write rejected before any request is
    // made.
    if (!video || !video->videoId || !video->externalMediaId) {
        return std::nullopt;
    }
    return WatchRecordIdentifiers{*video->videoId, *video->externalMediaId};
}

NSError missingIdentifiersError() {
    return NSError::errorWithDomain(
        JSONRequestSerializer::ErrorDomain, JSONRequestSerializer::ErrorCodeInvalidParameters,
        {{NSError::NSLocalizedDescriptionKey,
          "The video has no video id or no platform id to keep its watch position under."}});
}

// Copies each channel's stream, title and display name onto its broadcasts so a broadcast can be
// played and labelled alone. Null channels and broadcasts are skipped, and a channel without a
// rendition leaves its broadcasts with a null stream.
void fillBroadcastsFromChannels(const std::shared_ptr<QVLiveProgrammeGuide>& guide) {
    for (const auto& channel : guide->channels) {
        if (!channel) {
            continue;
        }
        const auto stream = channel->videoRendition ? channel->videoRendition->videoCloud : nullptr;
        for (const auto& broadcast : channel->broadcasts) {
            if (!broadcast) {
                continue;
            }
            broadcast->liveStreamRendition = stream;
            broadcast->channelName = channel->title;
            broadcast->displayName = channel->displayName;
        }
    }
}

}  // namespace

std::shared_ptr<QVContentDataManager> QVContentDataManager::sharedInstance() {
    auto& instance = sharedManager();
    if (!instance) {
        instance = std::make_shared<QVContentDataManager>();
    }
    return instance;
}

void QVContentDataManager::resetSharedInstance() {
    sharedManager().reset();
}

template <class Model>
Promise<std::shared_ptr<Model>> QVContentDataManager::_fetch(
    const std::string& key, bool refresh, Send send, std::optional<long> forcedTTL,
    std::function<void(const std::shared_ptr<Model>&)> beforeStoring) {
    // The manager is held by the continuation, so a response is stored in the instance current at
    // call time even if the shared instance is reset meanwhile.
    auto manager = sharedInstance();
    // The cache is read only when not refreshing. An expired entry comes back as nullptr and falls
    // through to a request.
    if (!refresh) {
        if (const auto entry = manager->_cacheEntryForKey(key)) {
            // An entry of another model class casts to nullptr, and that null is answered without
            // a request.
            return Promise<std::shared_ptr<Model>>::fulfilled(
                std::dynamic_pointer_cast<Model>(entry->content));
        }
    }
    return send().then([manager, key, refresh, forcedTTL, beforeStoring = std::move(beforeStoring)](
                           const std::shared_ptr<QVServiceResult>& result) {
        // The content client answers only results of the class asked for.
        auto model = result->entityOfClass<Model>();
        // The hook runs only on fresh responses, never on cache hits. For example, the app-params
        // helper is set only when a request was actually made.
        if (beforeStoring) {
            beforeStoring(model);
        }
        // The old entry is dropped first so that a fresh response too short-lived to store does
        // not leave the stale one behind.
        if (refresh) {
            manager->_invalidateCacheValueForKey(key);
        }
        manager->_updateCacheValueForKey(key, *result, forcedTTL);
        return model;
    });
}

Promise<std::shared_ptr<QVAppParams>> QVContentDataManager::getAppParametersByRefreshingData(
    bool refresh) {
    // App parameters are forced to never expire, whatever lifetime the response gives.
    return _fetch<QVAppParams>(kAppParamsKey, refresh, QVContentSessionManager::getAppParameters,
                               QVCacheEntry::kNeverExpires,
                               [](const std::shared_ptr<QVAppParams>& appParams) {
                                   QVAppParamsHelper::sharedInstance()->setAppParams(appParams);
                               });
}

Promise<QVDashboardAndHistory> QVContentDataManager::getDashboardAndHistoryByRefreshingData(
    bool refresh) {
    // All three requests start here together. Only the dashboard honours refresh; both histories
    // are always fetched again.
    const auto dashboard = getDashboardByRefreshingData(refresh);
    const auto watching = getUserWatchingHistoryByRefreshingData(true);
    const auto records = getUserHistoryByRefreshingData(true);
    return allOf(dashboard, records, watching);
}

Promise<std::shared_ptr<QVDashboard>> QVContentDataManager::getDashboardByRefreshingData(
    bool refresh) {
    return _fetch<QVDashboard>(kDashboardKey, refresh, QVContentSessionManager::getDashboard,
                               std::nullopt);
}

Promise<std::shared_ptr<QVAllShows>> QVContentDataManager::getAllShowsByRefreshingData(
    bool refresh) {
    return _fetch<QVAllShows>(kAllShowsKey, refresh, QVContentSessionManager::getAllShows,
                              std::nullopt);
}

Promise<std::shared_ptr<QVSingleShow>> QVContentDataManager::getShowByIdentifier(
    const std::string& showId, bool refresh) {
    return _fetch<QVSingleShow>(
        keyWithIdentifier(kSingleShowKey, showId), refresh,
        [showId] { return QVContentSessionManager::getShowByIdentifier(showId); }, std::nullopt);
}

Promise<std::shared_ptr<QVVideoRecommendations>>
QVContentDataManager::getRecommendationsForVideoWithId(const std::string& videoId, bool refresh) {
    return _fetch<QVVideoRecommendations>(
        keyWithIdentifier(kVideoRecommendationsKey, videoId), refresh,
        [videoId] { return QVContentSessionManager::getRecommendationsForVideoWithId(videoId); },
        std::nullopt);
}

Promise<std::shared_ptr<QVUserHistory>>
QVContentDataManager::getUserWatchingHistoryByRefreshingData(bool refresh) {
    return _fetch<QVUserHistory>(kUserWatchingHistoryKey, refresh,
                                 QVContentSessionManager::getUserWatchingHistory, std::nullopt);
}

Promise<std::shared_ptr<QVHelp>> QVContentDataManager::getHelpByRefreshingData(bool refresh) {
    return _fetch<QVHelp>(kHelpKey, refresh, QVContentSessionManager::getHelp, std::nullopt);
}

Promise<std::shared_ptr<QVPrivacyPolicy>> QVContentDataManager::getPrivacyPolicyByRefreshingData(
    bool refresh) {
    return _fetch<QVPrivacyPolicy>(kPrivacyPolicyKey, refresh,
                                   QVContentSessionManager::getPrivacyPolicy, std::nullopt);
}

Promise<std::shared_ptr<QVLiveProgrammeGuide>>
QVContentDataManager::getLiveProgrammeGuideByRefreshingData(bool refresh) {
    return _fetch<QVLiveProgrammeGuide>(kLiveProgrammeGuideKey, refresh,
                                        QVContentSessionManager::getLiveProgrammeGuide,
                                        std::nullopt, fillBroadcastsFromChannels);
}

Promise<std::shared_ptr<QVUserHistoryRecords>> QVContentDataManager::getUserHistoryByRefreshingData(
    bool refresh) {
    // A forced lifetime of kNeverExpires keeps the records even when the response gives none.
    return _fetch<QVUserHistoryRecords>(kUserHistoryKey, refresh,
                                        QVContentSessionManager::getUserHistory,
                                        QVCacheEntry::kNeverExpires);
}

Promise<std::shared_ptr<QVUserHistoryRecords>> QVContentDataManager::submitUserHistoryForVideo(
    const std::shared_ptr<QVVideoObject>& video, double position) {
    // A video without both ids is rejected before any request.
    const auto identifiers = watchRecordIdentifiers(video);
    if (!identifiers) {
        return Promise<std::shared_ptr<QVUserHistoryRecords>>::rejected(missingIdentifiersError());
    }
    return _storeUserHistory([identifiers = *identifiers, position] {
        return QVContentSessionManager::submitUserHistoryForVideoId(
            identifiers.videoId, identifiers.brightcoveId, position);
    });
}

Promise<std::shared_ptr<QVUserHistoryRecords>> QVContentDataManager::deleteUserHistoryForVideo(
    const std::shared_ptr<QVVideoObject>& video) {
    const auto identifiers = watchRecordIdentifiers(video);
    if (!identifiers) {
        return Promise<std::shared_ptr<QVUserHistoryRecords>>::rejected(missingIdentifiersError());
    }
    return _storeUserHistory([identifiers = *identifiers] {
        return QVContentSessionManager::deleteUserHistoryForVideoId(identifiers.videoId,
                                                                    identifiers.brightcoveId);
    });
}

// A write answers the whole list of records, which replaces the cached one.
Promise<std::shared_ptr<QVUserHistoryRecords>> QVContentDataManager::_storeUserHistory(Send send) {
    // A write always refreshes, replacing the cached records even when the key was live.
    return _fetch<QVUserHistoryRecords>(kUserHistoryKey, true, std::move(send),
                                        QVCacheEntry::kNeverExpires);
}

std::map<std::string, std::shared_ptr<QVUserHistoryRecord>>
QVContentDataManager::allHistoryRecords() {
    std::map<std::string, std::shared_ptr<QVUserHistoryRecord>> records;
    // Records without a video id are skipped. When ids repeat, the later record replaces the
    // earlier one in the map.
    if (const auto history = sharedInstance()->_cachedUserHistory()) {
        for (const auto& record : history->history) {
            if (record && record->videoId) {
                records.insert_or_assign(*record->videoId, record);
            }
        }
    }
    return records;
}

std::shared_ptr<QVUserHistoryRecord> QVContentDataManager::currentProgressForVideoWithId(
    const std::string& videoId) {
    const auto history = sharedInstance()->_cachedUserHistory();
    if (!history) {
        return nullptr;
    }
    // Unlike allHistoryRecords, the first record with a matching id is the one returned.
    const auto found = std::find_if(
        history->history.begin(), history->history.end(),
        [&videoId](const auto& record) { return record && record->videoId == videoId; });
    return found == history->history.end() ? nullptr : *found;
}

void QVContentDataManager::clearCache() {
    auto manager = sharedInstance();
    // Empties the ordinary store. Of the guaranteed keys, only app parameters survive a clear;
    // user history is erased.
    manager->cache_.removeAllObjects();
    for (const auto key : kItemsInGuaranteedCache) {
        if (key != kAppParamsKey) {
            manager->cacheDictionary_.erase(std::string(key));
        }
    }
}

std::shared_ptr<QVCacheEntry> QVContentDataManager::_cacheEntryForKey(
    const std::string& key) const {
    std::shared_ptr<QVCacheEntry> entry;
    // Guaranteed keys are looked up only in cacheDictionary_ and all others only in cache_, so a
    // key is never looked for in both stores.
    if (_isGuaranteedKey(key)) {
        const auto found = cacheDictionary_.find(key);
        entry = found == cacheDictionary_.end() ? nullptr : found->second;
    } else {
        entry = cache_.objectForKey(key);
    }
    return entry && !entry->hasExpired() ? entry : nullptr;
}

void QVContentDataManager::_updateCacheValueForKey(const std::string& key,
                                                   const QVServiceResult& result,
                                                   std::optional<long> forcedTTL) {
    // A response without a lifetime of its own is not kept at all.
    if (!forcedTTL && result.TTL <= 0) {
        return;
    }
    // A forced lifetime wins over the response's. For example, a TTL of 300 with kNeverExpires
    // forced is stored as never expiring, while with nothing forced it is stored for 300 seconds.
    auto entry = QVCacheEntry::cacheEntryWithContent(result.entity, forcedTTL.value_or(result.TTL));
    if (_isGuaranteedKey(key)) {
        cacheDictionary_.insert_or_assign(key, std::move(entry));
    } else {
        cache_.setObject(std::move(entry), key);
    }
}

void QVContentDataManager::_invalidateCacheValueForKey(const std::string& key) {
    // Both stores are cleared whatever the key, so this does not depend on _isGuaranteedKey.
    cacheDictionary_.erase(key);
    cache_.removeObjectForKey(key);
}

bool QVContentDataManager::_isGuaranteedKey(const std::string& key) {
    // Compares the key's text with each string_view, so any string equal to a listed key counts,
    // not only the constant itself.
    return std::find(kItemsInGuaranteedCache.begin(), kItemsInGuaranteedCache.end(), key) !=
           kItemsInGuaranteedCache.end();
}

std::shared_ptr<QVUserHistoryRecords> QVContentDataManager::_cachedUserHistory() const {
    const auto entry = _cacheEntryForKey(kUserHistoryKey);
    // Reads through _cacheEntryForKey, so expired or mistyped history gives nullptr here as well.
    return entry ? std::dynamic_pointer_cast<QVUserHistoryRecords>(entry->content) : nullptr;
}
