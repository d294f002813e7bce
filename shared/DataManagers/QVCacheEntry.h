#pragma once

#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/json/JSONModel.h"

// One cached root model of the content service.
class QVCacheEntry {
  public:
    static constexpr long kNeverExpires = -1;

    // An entry made now.
    static std::shared_ptr<QVCacheEntry> cacheEntryWithContent(std::shared_ptr<JSONModel> content,
                                                               long ttl);

    std::shared_ptr<JSONModel> content;
    // Seconds; kNeverExpires for an entry that stays live.
    long ttl = kNeverExpires;
    NSDate creationDate;

    // Live up to and including `ttl` seconds after its creation.
    bool hasExpired() const;
};
