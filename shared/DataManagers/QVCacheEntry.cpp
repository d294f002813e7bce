/*
 * A cached content model stamped with its creation time and lifetime, which hasExpired tests
 * against the current time.
 */
#include "shared/DataManagers/QVCacheEntry.h"

std::shared_ptr<QVCacheEntry> QVCacheEntry::cacheEntryWithContent(
    std::shared_ptr<JSONModel> content, long ttl) {
    auto entry = std::make_shared<QVCacheEntry>();
    entry->content = std::move(content);
    entry->ttl = ttl;
    entry->creationDate = NSDate::date();
    return entry;
}

bool QVCacheEntry::hasExpired() const {
    if (ttl == kNeverExpires) {
        return false;
    }
    // The comparison is strictly greater, so with a ttl of 60 the entry is still live at exactly
    // 60 seconds and expired after.
    return NSDate::date() > creationDate.dateByAddingTimeInterval(static_cast<double>(ttl));
}
