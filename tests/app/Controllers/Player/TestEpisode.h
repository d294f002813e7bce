#pragma once

#include <memory>

#include "shared/Models/QVVideoObject.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {

// What of hl-s01e01 a player test needs besides its plain stream.
struct TestEpisodeParts {
    // The stream with server-side adverts, which the player then takes: a pre-roll of 10 s + 6 s,
    // mid-rolls of 10 s + 6 s + 8 s at 818 and 1690 s.
    bool adverts = false;
    // Its show and titles, and casting allowed.
    bool show = false;
    // The credits from 2565 s, where up next comes in.
    bool credits = false;
    // The ad breaks as cue points, ticked on the scrubber.
    bool cuePoints = false;
};

// hl-s01e01 as the test's media server serves it: 2640 s long; its recommendations name
// hl-s01e02 as the next video. The test must have started media (ScreenTest::startMedia).
inline std::shared_ptr<QVVideoObject> testEpisode(const ScreenTest& test,
                                                  TestEpisodeParts parts = {}) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = "hl-s01e01";
    video->externalMediaId = "6100001";
    video->duration = 2640;
    if (parts.show) {
        video->showId = "harbour-lights";
        video->name = "Harbour Lights";
        video->showTitle = "Harbour Lights";
        video->castEnabled = true;
    }
    if (parts.credits) {
        video->creditsCuePoint = 2565;
    }
    if (parts.cuePoints) {
        for (const double time : {0.0, 818.0, 1690.0}) {
            auto cuePoint = std::make_shared<QVVideoCuePoint>();
            cuePoint->time = time;
            video->cuePoints.push_back(cuePoint);
        }
    }
    video->videoRenditions = std::make_shared<QVVideoRendition>();
    if (parts.adverts) {
        video->videoRenditions->once = std::make_shared<QVOnceRendition>();
        video->videoRenditions->once->url = test.mediaURL(
            "once/hl-s01e01/master.m3u8?deviceId=%5Bdeviceid%5D&adId=%5Bb64-deviceid%5D");
        video->videoRenditions->once->brightcoveId = "6100001";
    }
    video->videoRenditions->videoCloud = std::make_shared<QVVideoCloudRendition>();
    video->videoRenditions->videoCloud->hlsUrl = test.mediaURL("vod/hl-s01e01/master.m3u8");
    video->videoRenditions->videoCloud->brightcoveId = "6100001";
    return video;
}

}  // namespace lumora::test
