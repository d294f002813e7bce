/*
 * Builds fixed advert breaks for a video from its cue points, with ids, advertisers and durations
 * derived only from the inputs.
 */
#include "services/devserver/AdPods.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace lumora::devserver {

namespace {

constexpr std::array kAdvertisers = {"Northwind Coffee", "Bluebell Dairy", "Tidewater Bank",
                                     "Copperline Mobile", "Harvest Oven Bakery"};
constexpr std::array kDurations = {10.0, 6.0, 8.0};

}  // namespace

double AdPod::duration() const {
    double total = 0;
    for (const auto& ad : ads) {
        total += ad.duration;
    }
    return total;
}

std::vector<AdPod> AdPods::forVideo(const std::string& videoId, std::vector<double> cuePoints) {
    std::sort(cuePoints.begin(), cuePoints.end());
    // Sorted and deduplicated first, so pods come out in time order and a repeated cue point makes
    // just one pod.
    cuePoints.erase(std::unique(cuePoints.begin(), cuePoints.end()), cuePoints.end());
    std::vector<AdPod> pods;
    for (std::size_t pod = 0; pod < cuePoints.size(); ++pod) {
        // A cue at 0 gets two adverts and later cues get three. Durations cycle 10, 6, 8, so a
        // pre-roll lasts 16 seconds and a later pod 24.
        const std::size_t count = cuePoints[pod] == 0 ? 2 : 3;
        AdPod made{cuePoints[pod], {}};
        for (std::size_t index = 0; index < count; ++index) {
            const auto adId = fmt::format("{}-pod{}-ad{}", videoId, pod, index + 1);
            // The pod number shifts the advertiser rotation, so pod 1 opens with the second name.
            made.ads.push_back({adId, kAdvertisers[(pod + index) % kAdvertisers.size()],
                                kDurations[index % kDurations.size()],
                                "https://example.com/lumora-ads/" + adId});
        }
        pods.push_back(std::move(made));
    }
    return pods;
}

}  // namespace lumora::devserver
