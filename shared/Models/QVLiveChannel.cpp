/*
 * Picks the broadcast on air now, or the next one to come, from a channel's list, and maps the
 * channel's JSON fields.
 */
#include "shared/Models/QVLiveChannel.h"

std::shared_ptr<QVLiveBroadcast> QVLiveChannel::activeBroadcast() const {
    return _firstBroadcast(&QVLiveBroadcast::isBroadcastActiveForDate);
}

std::shared_ptr<QVLiveBroadcast> QVLiveChannel::nextBroadcast() const {
    return _firstBroadcast(&QVLiveBroadcast::isNextBroadcastForDate);
}

// Returns the first non-null broadcast, in list order, for which the given member test holds; an
// earlier entry wins even if a later one starts sooner.
std::shared_ptr<QVLiveBroadcast> QVLiveChannel::_firstBroadcast(
    bool (QVLiveBroadcast::*holdsForDate)(NSDate) const) const {
    // Read once so every broadcast is tested against the same moment.
    const NSDate now = NSDate::date();
    for (const auto& broadcast : broadcasts) {
        if (broadcast && ((*broadcast).*holdsForDate)(now)) {
            return broadcast;
        }
    }
    return nullptr;
}

const JSONMapping<QVLiveChannel>& QVLiveChannel::JSONKeyPathsByPropertyKey() {
    // "active" is read through the boolean transformer, and the rendition from the key
    // "videoRenditions".
    static const JSONMapping<QVLiveChannel> mapping{
        {"title", &QVLiveChannel::title, "title"},
        {"displayName", &QVLiveChannel::displayName, "displayName"},
        {"logo", &QVLiveChannel::logo, "logo"},
        {"broadcasts", &QVLiveChannel::broadcasts, "broadcasts"},
        {"isActive", &QVLiveChannel::isActive, "active", booleanJSONTransformer()},
        {"videoRendition", &QVLiveChannel::videoRendition, "videoRenditions"},
    };
    return mapping;
}
