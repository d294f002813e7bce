/*
 * Builds the devserver's HLS streams. programme cuts a programme into fixed-length content
 * segments, with extra cuts at cue points. stitched places each ad pod's adverts before the
 * content segment that starts at the pod's offset. upTo trims a segment list to the ones a live
 * playlist may list so far. master and media turn segment lists into playlist text, and payload
 * gives the one line of JSON served as a segment's body. Cuts and pod offsets are compared as
 * rounded milliseconds, so a pod lands exactly on the cut its cue point made.
 */
#include "services/devserver/HlsStream.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lumora::devserver {

namespace {

// Segment boundaries as whole milliseconds, so cue points match them exactly.
long long milliseconds(double seconds) {
    // Rounds to the nearest millisecond, e.g. 12.3456 s becomes 12346.
    return std::llround(seconds * 1000);
}

}  // namespace

std::vector<HlsSegment> HlsStream::programme(const std::string& title, double duration,
                                             const std::vector<double>& cuePoints) {
    // A negative duration counts as zero; then the set holds only 0, no pair of cuts exists, and
    // no segments come out.
    const auto end = milliseconds(std::max(duration, 0.0));
    const auto step = milliseconds(kSegmentDuration);
    // The set keeps cuts sorted and drops duplicates, so a cue on a 2 s boundary adds no
    // zero-length segment.
    std::set<long long> cuts;
    for (long long at = 0; at < end; at += step) {
        cuts.insert(at);
    }
    for (const double cue : cuePoints) {
        // Cues at or before the start or at or past the end are ignored, since they would cut
        // nothing.
        if (const auto at = milliseconds(cue); at > 0 && at < end) {
            cuts.insert(at);
        }
    }
    cuts.insert(end);
    std::vector<HlsSegment> segments;
    // Each neighbouring pair of cuts is one segment. For a duration of 5 and a cue at 3, the cuts
    // are 0, 2000, 3000, 4000 and 5000, giving segments of 2, 1, 1 and 1 seconds.
    for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
        const long index = static_cast<long>(segments.size());
        segments.push_back({index, *at / 1000.0, (*std::next(at) - *at) / 1000.0,
                            fmt::format("seg{}.ts", index), "content", title});
    }
    return segments;
}

std::vector<HlsSegment> HlsStream::stitched(const std::string& title, double duration,
                                            const std::vector<AdPod>& pods) {
    // Pod offsets become cue points, so each pod falls on some content segment's start.
    std::vector<double> cuePoints;
    for (const auto& pod : pods) {
        cuePoints.push_back(pod.timeOffset);
    }
    std::vector<HlsSegment> segments;
    // Total advert seconds inserted so far; every later segment's start is pushed back by it.
    double adsSoFar = 0;
    std::size_t nextPod = 0;
    bool afterAds = false;
    for (auto segment : programme(title, duration, cuePoints)) {
        // Pods are taken in vector order. A pod goes before the first content segment starting at
        // or after its offset, and several pods can fall before one segment. A pod at or past the
        // programme's end is never reached.
        while (nextPod < pods.size() &&
               milliseconds(pods[nextPod].timeOffset) <= milliseconds(segment.start)) {
            bool first = true;
            for (std::size_t ad = 0; ad < pods[nextPod].ads.size(); ++ad) {
                const auto& advert = pods[nextPod].ads[ad];
                // An advert is cut into 2 s parts with a shorter last part, e.g. 5 s gives parts
                // of 2, 2 and 1.
                const auto parts = static_cast<long>(std::ceil(advert.duration / kSegmentDuration));
                for (long part = 0; part < parts; ++part) {
                    const double length =
                        std::min(kSegmentDuration, advert.duration - part * kSegmentDuration);
                    // Ad parts take the index of the content segment they precede. Only the first
                    // part of the pod's first advert is marked as a discontinuity.
                    segments.push_back({segment.index, segment.start + adsSoFar, length,
                                        fmt::format("ad{}-{}-{}.ts", nextPod, ad, part), "ad",
                                        advert.title, first});
                    adsSoFar += length;
                    first = false;
                }
            }
            afterAds = true;
            ++nextPod;
        }
        segment.start += adsSoFar;
        // The content segment right after a pod is marked as a discontinuity; exchange clears the
        // mark for the segments that follow.
        segment.discontinuity = std::exchange(afterAds, false);
        segments.push_back(std::move(segment));
    }
    return segments;
}

// The loop stops at the first index past `last`, which relies on indices never decreasing. Ad
// parts carry the next content index, so a pod just before content `last` is kept.
std::vector<HlsSegment> HlsStream::upTo(const std::vector<HlsSegment>& segments, long last) {
    std::vector<HlsSegment> kept;
    for (const auto& segment : segments) {
        if (segment.index > last) {
            break;
        }
        kept.push_back(segment);
    }
    return kept;
}

std::string HlsStream::master(const std::string& query,
                              const std::optional<std::string>& adServiceURI) {
    // The query, when there is one, is appended to each rendition's URI.
    const auto suffix = query.empty() ? std::string() : "?" + query;
    std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n";
    if (adServiceURI) {
        text += fmt::format("#EXT-X-SESSION-DATA:DATA-ID=\"com.lumora.ad-service\",URI=\"{}\"\n",
                            *adServiceURI);
    }
    text += fmt::format(
        "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nlow/index.m3u8{0}\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2400000,RESOLUTION=1280x720\nhigh/index.m3u8{0}\n",
        suffix);
    return text;
}

std::string HlsStream::media(const std::vector<HlsSegment>& segments, long mediaSequence,
                             bool ended, std::string_view type) {
    // The target duration is kSegmentDuration as a whole number. No segment is longer, since
    // content cuts and ad parts are at most that long.
    std::string text = fmt::format(
        "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:{}\n#EXT-X-MEDIA-SEQUENCE:{}\n",
        static_cast<int>(kSegmentDuration), mediaSequence);
    if (!type.empty()) {
        text += fmt::format("#EXT-X-PLAYLIST-TYPE:{}\n", type);
    }
    for (const auto& segment : segments) {
        if (segment.discontinuity) {
            text += "#EXT-X-DISCONTINUITY\n";
        }
        // Each entry gives the duration to three decimals and the segment's kind as its title.
        text += fmt::format("#EXTINF:{:.3f},{}\n{}\n", segment.duration, segment.kind, segment.uri);
    }
    if (ended) {
        text += "#EXT-X-ENDLIST\n";
    }
    return text;
}

std::string HlsStream::payload(const std::string& stream, const HlsSegment& segment) {
    return nlohmann::json{
               {"stream", stream},       {"kind", segment.kind},         {"index", segment.index},
               {"start", segment.start}, {"duration", segment.duration}, {"title", segment.title}}
               .dump() +
           "\n";
}

}  // namespace lumora::devserver
