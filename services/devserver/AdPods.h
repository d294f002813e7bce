#pragma once

#include <string>
#include <vector>

namespace lumora::devserver {

// One advert of a break: whole seconds long, so it is cut into whole segments.
struct Advert {
    std::string adId;
    std::string title;
    double duration;
    std::string clickThroughUrl;
};

// The adverts shown at one cue point of a video (time 0: the pre-roll).
struct AdPod {
    double timeOffset;
    std::vector<Advert> ads;

    double duration() const;
};

namespace AdPods {
// The pods of a video, one at each cue point, in time order: two adverts before the programme,
// three at each later cue point.
std::vector<AdPod> forVideo(const std::string& videoId, std::vector<double> cuePoints);
}  // namespace AdPods

}  // namespace lumora::devserver
