/*
 * Builds a playback session for a video in up to two fetches: its HLS playlist, then, when the
 * playlist's session data names the ad service, that service's answer. Without an ad service entry
 * the session gets no breaks; with one, the answer fills the video's cue points, the content
 * duration and the breaks. Parse and fetch failures of either step go to failed. The returned
 * Cancellation cancels whichever fetch is current, through one shared slot that the second step
 * overwrites.
 */
#include <variant>

#include "platform/media/AVError.h"
#include "platform/media/HLSPlaylist.h"
#include "platform/media/MediaFetch.h"
#include "platform/playerlibrary/PLAdServiceResponse.h"
#include "platform/playerlibrary/PLSessionProvider.h"

namespace {

// A null answer gives a session with no breaks and no content duration, and leaves the video's cue
// points alone.
std::shared_ptr<PLPlaybackSession> sessionOf(const std::shared_ptr<PLVideo>& video,
                                             const PLAdServiceResponse* answer) {
    std::vector<PLPlaybackSession::Break> breaks;
    std::optional<double> contentDuration;
    if (answer) {
        std::vector<PLCuePoint> cuePoints;
        for (const double time : answer->cuePoints) {
            cuePoints.push_back({CMTime::makeWithSeconds(time), "ad"});
        }
        video->cuePoints = PLCuePointCollection(std::move(cuePoints));
        contentDuration = answer->contentDuration;
        for (const auto& source : answer->breaks) {
            auto sequence = std::make_shared<PLAdSequence>();
            sequence->beginTime = CMTime::makeWithSeconds(source.timeOffset);
            sequence->duration = CMTime::makeWithSeconds(source.duration);
            // Ads follow each other in the stream: a break at stream offset 120 with ads of 15 and
            // 30 seconds places them at 120 and 135.
            double begin = source.streamOffset;
            for (const auto& ad : source.ads) {
                sequence->ads.push_back(std::make_shared<PLAd>(
                    PLAd{ad.title, ad.adId, CMTime::makeWithSeconds(begin),
                         CMTime::makeWithSeconds(ad.duration), ad.clickThroughURL}));
                begin += ad.duration;
            }
            // Each break keeps its content time, stream offset and duration beside its ad
            // sequence.
            breaks.push_back({sequence, source.timeOffset, source.streamOffset, source.duration});
        }
    }
    auto player = AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithURL(video->url));
    return std::make_shared<PLPlaybackSession>(video, std::move(player), std::move(breaks),
                                               contentDuration);
}

}  // namespace

Cancellation PLAdInsertionSessionProvider::makeSession(const std::shared_ptr<PLVideo>& video,
                                                       Made made, Failed failed) {
    // The request in flight, replaced as each step starts the next.
    auto current = std::make_shared<Cancellation>();
    const auto url = video->url;
    std::weak_ptr<Cancellation> step = current;
    *current = MediaFetch::get(
        url,
        [step, video, made, failed, url](const std::string& body) {
            auto parsed = HLSPlaylist::parse(body, url);
            if (auto* error = std::get_if<NSError>(&parsed)) {
                failed(*error);
                return;
            }
            std::optional<NSURL> adService;
            // When several entries name the ad service, the last one with a URL is used.
            for (const auto& data : std::get<HLSPlaylist>(parsed).sessionData) {
                if (data.dataId == kAdServiceDataId && data.URL) {
                    adService = data.URL;
                }
            }
            if (!adService) {
                made(sessionOf(video, nullptr));
                return;
            }
            const auto current = step.lock();
            // The slot is gone once the returned Cancellation is, so the second fetch is not
            // started.
            if (!current) {
                return;
            }
            *current = MediaFetch::get(
                *adService,
                [video, made, failed](const std::string& answer) {
                    auto read = PLAdServiceResponse::read(answer);
                    if (auto* error = std::get_if<NSError>(&read)) {
                        failed(*error);
                        return;
                    }
                    made(sessionOf(video, &std::get<PLAdServiceResponse>(read)));
                },
                failed);
        },
        failed);
    // Holds the slot strongly; cancelling reaches the playlist fetch or, once started, the ad
    // service fetch.
    return Cancellation([current] { current->cancel(); });
}
