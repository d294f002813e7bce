#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/devserver/AdPods.h"

namespace lumora::devserver {

// One media segment of a stream. Content segments are numbered from 0 (a live channel's by its
// media sequence); an advert's segments carry the number of the content segment they precede.
struct HlsSegment {
    long index;
    // Seconds from the stream's start (adverts included) and length.
    double start;
    double duration;
    std::string uri;
    // "content" or "ad".
    std::string kind;
    std::string title;
    bool discontinuity = false;
};

// The HLS the devserver makes: short segments of small generated payloads (a line of JSON that
// says what the segment shows; players here do not decode pictures).
namespace HlsStream {
inline constexpr double kSegmentDuration = 2;
// Segments a live playlist lists at once.
inline constexpr long kLiveWindow = 6;

// A programme of `duration` seconds, cut every kSegmentDuration seconds and at each cue point.
std::vector<HlsSegment> programme(const std::string& title, double duration,
                                  const std::vector<double>& cuePoints);
// The programme with each pod's adverts stitched in before the content at the pod's time.
std::vector<HlsSegment> stitched(const std::string& title, double duration,
                                 const std::vector<AdPod>& pods);
// The segments up to and including content segment `last`.
std::vector<HlsSegment> upTo(const std::vector<HlsSegment>& segments, long last);

// A master playlist of two renditions ("low", "high"); `query` (may be empty) goes onto their
// URIs, and a session-data line points at the ad service when `adServiceURI` is given.
std::string master(const std::string& query, const std::optional<std::string>& adServiceURI);
// A media playlist; `ended` adds the end list, a `type` ("VOD", "EVENT"; "" for live) the
// playlist type.
std::string media(const std::vector<HlsSegment>& segments, long mediaSequence, bool ended,
                  std::string_view type);
std::string payload(const std::string& stream, const HlsSegment& segment);
}  // namespace HlsStream

}  // namespace lumora::devserver
