#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/CMTime.h"

// One advert. Anyone may make one (the cast receiver's adverts are described this way too).
struct PLAd {
    std::string title;
    std::string adId;
    CMTime beginTime;
    CMTime duration;
    std::string clickThroughURL{};
    nlohmann::json properties = nlohmann::json::object();
};

// An ad break (pod): its adverts in the order they play. `beginTime` is the content time of the
// break (0 for a pre-roll).
struct PLAdSequence {
    CMTime beginTime;
    CMTime duration;
    std::vector<std::shared_ptr<PLAd>> ads;
    nlohmann::json properties = nlohmann::json::object();

    // The position of `ad` among the adverts (by identity), if it is one of them.
    std::optional<std::size_t> indexOfAd(const PLAd* ad) const;
};
