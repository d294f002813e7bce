#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/NSError.h"

// One advert as the ad service describes it.
struct PLAdServiceAd {
    std::string adId;
    std::string title;
    double duration;
    std::string clickThroughURL;
};

// One break: where it sits in the programme (`timeOffset`) and in the stitched stream
// (`streamOffset`: the offset plus every earlier break), and its adverts.
struct PLAdServiceBreak {
    double timeOffset;
    double streamOffset;
    double duration;
    std::vector<PLAdServiceAd> ads;
};

// The ad service's answer for one playback, in the plugin's format:
// {"session": "...", "contentDuration": s, "cuePoints": [{"time": s, "type": "ad"}],
//  "adBreaks": [{"timeOffset": s, "streamOffset": s, "duration": s,
//                "ads": [{"adId", "title", "duration", "clickThroughUrl"}]}]}
// Read strictly: numbers finite and in range, breaks in time order inside the programme, each
// break as long as its adverts and placed where the earlier breaks put it, and sizes bounded.
struct PLAdServiceResponse {
    static constexpr std::size_t kMaximumBreaks = 200;
    static constexpr std::size_t kMaximumAdsPerBreak = 50;
    static constexpr std::size_t kMaximumCuePoints = 1000;
    static constexpr double kMaximumContentDuration = 7 * 24 * 3600;
    static constexpr double kMaximumAdDuration = 3600;

    std::string session;
    double contentDuration = 0;
    std::vector<double> cuePoints;
    std::vector<PLAdServiceBreak> breaks;

    // The answer, or an AVFoundationErrorDomain error (AVErrorFileFormatNotRecognized) naming
    // the key path that is wrong.
    static std::variant<PLAdServiceResponse, NSError> read(std::string_view body);
};
