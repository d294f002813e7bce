/*
 * Serves the development server's HLS media. routes() binds each URL pattern to a handler that
 * reads the regex groups, checks the catalogue or live guide, and writes a playlist, a segment,
 * the ad service's JSON or an error. Video-on-demand and stitched streams rebuild their segment
 * list from the catalogue on every request, while live streams derive a sliding window from the
 * injected clock. Every segment goes out through _sendSegment, which applies the stall and failure
 * faults, and the media playlist and live window read the stop fault. The fault table is the only
 * state that requests change, and it is set or cleared through the /media/faults routes.
 */
#include "services/devserver/MediaRoutes.h"

#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;

constexpr const char* kPlaylistType = "application/vnd.apple.mpegurl";
constexpr const char* kSegmentType = "video/mp2t";
// Finished video-on-demand answers may be cached for five minutes; live playlists, and playlists
// cut short by a stop fault, must be refetched, so they carry no-cache.
constexpr std::string_view kVodCache = "public, max-age=300";
constexpr std::string_view kLiveCache = "no-cache";

// A device id the player did not fill in is refused: the ad service needs a real one.
std::optional<std::string> deviceIdOf(const httplib::Request& request,
                                      httplib::Response& response) {
    const auto deviceId = request.get_param_value("deviceId");
    // An empty value, or one that still holds '[', counts as not filled in; the 400 is already
    // written, so callers need only return on no value.
    if (deviceId.empty() || deviceId.find('[') != std::string::npos) {
        JsonResponse::sendError(response, 400, "the device id of the rendition was not filled in");
        return std::nullopt;
    }
    return deviceId;
}

// Accepts decimal digits only, with no sign or spaces; the 12-digit cap keeps the value below
// 10^12, well inside a long, so the accumulation cannot overflow. "0042" gives 42, while "" or
// "4a" gives no value.
std::optional<long> numberIn(const std::string& text) {
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

MediaRoutes::MediaRoutes(const Catalogue& catalogue, const LiveGuide& guide,
                         std::function<std::chrono::system_clock::time_point()> now)
    : catalogue_(catalogue), guide_(guide), now_(std::move(now)) {
    // A missing clock falls back to the system clock, so now_ can always be called.
    if (!now_) {
        now_ = [] { return std::chrono::system_clock::now(); };
    }
}

std::vector<Route> MediaRoutes::routes() {
    using Request = httplib::Request;
    using Response = httplib::Response;
    // Capture groups: for stream routes 1 is vod or once, 2 the video id, 3 the rendition and 4
    // the segment file; for live routes 1 is the channel, 2 the rendition and 3 the segment
    // number.
    const std::string stream = "/media/(vod|once)/([^/]+)/";
    const std::string live = "/media/live/([^/]+)/";
    return {
        {"GET", stream + "master\\.m3u8",
         [this](const Request& request, Response& response) { _master(request, response); }},
        {"GET", stream + "(low|high)/index\\.m3u8",
         [this](const Request& request, Response& response) { _media(request, response); }},
        {"GET", stream + "(low|high)/([^/]+\\.ts)",
         [this](const Request& request, Response& response) { _segment(request, response); }},
        {"GET", "/media/once/([^/]+)/ads\\.json",
         [this](const Request& request, Response& response) { _adService(request, response); }},
        {"GET", live + "master\\.m3u8",
         [this](const Request& request, Response& response) {
             // A channel counts as known only if the guide has a programme on it now; the live
             // master carries no query and no ad service.
             if (!guide_.programmeAt(request.matches[1].str(), now_())) {
                 JsonResponse::sendError(response, 404, "no such live channel");
                 return;
             }
             response.set_header("Cache-Control", std::string(kLiveCache));
             response.set_content(HlsStream::master("", std::nullopt), kPlaylistType);
         }},
        {"GET", live + "(low|high)/index\\.m3u8",
         [this](const Request& request, Response& response) { _liveMedia(request, response); }},
        {"GET", live + "(low|high)/seg([0-9]+)\\.ts",
         [this](const Request& request, Response& response) { _liveSegment(request, response); }},
        {"POST", "/media/faults",
         [this](const Request& request, Response& response) {
             // Excess depth is reported first; a body that parsed goes to setFromJSON, and its
             // empty answer becomes an empty string, which means success.
             const auto [body, tooDeep] = JsonBody::parse(request.body);
             const auto problem = tooDeep               ? JsonBody::tooDeepMessage()
                                  : body.is_discarded() ? std::string("the body is not JSON")
                                                        : faults_.setFromJSON(body).value_or("");
             if (!problem.empty()) {
                 JsonResponse::sendError(response, 400, problem);
                 return;
             }
             JsonResponse::send(response, json{{"ok", true}}, JsonResponse::kNoStore);
         }},
        {"DELETE", "/media/faults",
         [this](const Request&, Response& response) {
             // Drops every stream's fault at once; there is no per-stream delete.
             faults_.clear();
             JsonResponse::send(response, json{{"ok", true}}, JsonResponse::kNoStore);
         }},
    };
}

std::optional<MediaRoutes::Programme> MediaRoutes::_programme(const std::string& videoId,
                                                              httplib::Response& response) const {
    const auto* video = catalogue_.video(videoId);
    const auto duration = video ? video->find("duration") : json::const_iterator();
    // The negated comparison also rejects NaN, as well as zero, negative and non-numeric
    // durations; a missing video and a bad duration get the same 404.
    if (!video || duration == video->end() || !duration->is_number() ||
        !(duration->get<double>() > 0)) {
        JsonResponse::sendError(response, 404, fmt::format("no media for video \"{}\"", videoId));
        return std::nullopt;
    }
    // The title falls back to the video id; cue points that are not objects with a numeric time
    // are skipped rather than refused.
    Programme programme{video->value("name", videoId), duration->get<double>(), {}};
    if (const auto cues = video->find("cuePoints"); cues != video->end() && cues->is_array()) {
        for (const auto& cue : *cues) {
            if (cue.is_object() && cue.contains("time") && cue["time"].is_number()) {
                programme.cuePoints.push_back(cue["time"].get<double>());
            }
        }
    }
    return programme;
}

std::vector<HlsSegment> MediaRoutes::_segments(const std::string& kind, const std::string& videoId,
                                               const Programme& programme) {
    // Only the once kind stitches ad pods in at the cue points; vod ignores them. _segment
    // searches this same list for the requested URI.
    return kind == "once" ? HlsStream::stitched(programme.title, programme.duration,
                                                AdPods::forVideo(videoId, programme.cuePoints))
                          : HlsStream::programme(programme.title, programme.duration, {});
}

void MediaRoutes::_master(const httplib::Request& request, httplib::Response& response) {
    const auto kind = request.matches[1].str();
    const auto videoId = request.matches[2].str();
    // The video is checked before the device id, so an unknown video answers 404 even when no
    // device id is given.
    if (!_programme(videoId, response)) {
        return;
    }
    std::string query;
    std::optional<std::string> adService;
    if (kind == "once") {
        const auto deviceId = deviceIdOf(request, response);
        if (!deviceId) {
            return;
        }
        // The encoded device id is passed on as the renditions' query, and the ad service URL is
        // relative, so it resolves against the master's own path to once/<video>/ads.json.
        query = "deviceId=" + httplib::detail::encode_query_param(*deviceId);
        adService = "ads.json?" + query;
    }
    response.set_header("Cache-Control", std::string(kVodCache));
    response.set_content(HlsStream::master(query, adService), kPlaylistType);
}

void MediaRoutes::_media(const httplib::Request& request, httplib::Response& response) {
    const auto kind = request.matches[1].str();
    const auto videoId = request.matches[2].str();
    const auto programme = _programme(videoId, response);
    // Once playlists need a device id too; any error response has already been written when this
    // returns.
    if (!programme || (kind == "once" && !deviceIdOf(request, response))) {
        return;
    }
    auto segments = _segments(kind, videoId, *programme);
    const auto fault = faults_.of(videoId);
    const bool stops = fault.lastSegment.has_value();
    // With a stop fault the list is cut at that segment, marked EVENT, left unended and sent
    // no-cache, so a player keeps reloading a playlist that never grows; without one it is a
    // cacheable, ended VOD list starting at sequence 0.
    if (stops) {
        segments = HlsStream::upTo(segments, *fault.lastSegment);
    }
    response.set_header("Cache-Control", std::string(stops ? kLiveCache : kVodCache));
    response.set_content(HlsStream::media(segments, 0, !stops, stops ? "EVENT" : "VOD"),
                         kPlaylistType);
}

void MediaRoutes::_segment(const httplib::Request& request, httplib::Response& response) {
    const auto kind = request.matches[1].str();
    const auto videoId = request.matches[2].str();
    const auto uri = request.matches[4].str();
    const auto programme = _programme(videoId, response);
    if (!programme) {
        return;
    }
    // A URI that is not in the list answers 404; segments do not check the device id.
    for (const auto& segment : _segments(kind, videoId, *programme)) {
        if (segment.uri == uri) {
            _sendSegment(videoId, segment, response);
            return;
        }
    }
    JsonResponse::sendError(response, 404, fmt::format("no segment \"{}\"", uri));
}

std::optional<json> MediaRoutes::adService(const std::string& videoId,
                                           const std::string& deviceId) const {
    // _programme writes its 404 into this throwaway response; this method signals an unknown video
    // only by returning no value.
    httplib::Response ignored;
    const auto programme = _programme(videoId, ignored);
    if (!programme) {
        return std::nullopt;
    }
    json cuePoints = json::array();
    json breaks = json::array();
    double adsBefore = 0;
    for (const auto& pod : AdPods::forVideo(videoId, programme->cuePoints)) {
        json ads = json::array();
        for (const auto& ad : pod.ads) {
            ads.push_back({{"adId", ad.adId},
                           {"title", ad.title},
                           {"duration", ad.duration},
                           {"clickThroughUrl", ad.clickThroughUrl}});
        }
        cuePoints.push_back({{"time", pod.timeOffset}, {"type", "ad"}});
        // streamOffset is where the break starts in the stitched stream: the content time plus the
        // length of every earlier pod. Pods at 60 s and 300 s, each 30 s long, give stream offsets
        // 60 and 330.
        breaks.push_back({{"timeOffset", pod.timeOffset},
                          {"streamOffset", pod.timeOffset + adsBefore},
                          {"duration", pod.duration()},
                          {"ads", std::move(ads)}});
        adsBefore += pod.duration();
    }
    return json{{"session", fmt::format("{}:{}", videoId, deviceId)},
                {"contentDuration", programme->duration},
                {"cuePoints", std::move(cuePoints)},
                {"adBreaks", std::move(breaks)}};
}

void MediaRoutes::_adService(const httplib::Request& request, httplib::Response& response) {
    const auto videoId = request.matches[1].str();
    const auto deviceId = deviceIdOf(request, response);
    if (!deviceId) {
        return;
    }
    // The device id is checked first, then the fault, so a failing ad service answers 500 even for
    // a video the catalogue lacks.
    if (faults_.of(videoId).adServiceFails) {
        JsonResponse::sendError(response, 500, "the ad service failed (asked for)");
        return;
    }
    if (const auto answer = adService(videoId, *deviceId)) {
        JsonResponse::send(response, *answer, JsonResponse::kNoStore);
    } else {
        JsonResponse::sendError(response, 404, fmt::format("no media for video \"{}\"", videoId));
    }
}

std::vector<HlsSegment> MediaRoutes::_liveWindow(const std::string& channel) const {
    const auto now = now_();
    // The newest listed segment is the last fully elapsed one, and the minus one leaves out the
    // segment still in progress. With 6 s segments and 603 s since the epoch, floor(100.5) - 1
    // gives 99; a stop fault at 90 lowers that to 90.
    const auto seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const auto step = static_cast<long>(HlsStream::kSegmentDuration);
    long last = static_cast<long>(std::floor(seconds / HlsStream::kSegmentDuration)) - 1;
    if (const auto stop = faults_.of(channel).lastSegment) {
        last = std::min<long>(last, *stop);
    }
    std::vector<HlsSegment> segments;
    // The window is the kLiveWindow indices ending at last. Each segment starts at its index times
    // the duration truncated to whole seconds, and its title is the guide's programme at that
    // start, or the channel name.
    for (long index = last - HlsStream::kLiveWindow + 1; index <= last; ++index) {
        const auto start =
            std::chrono::system_clock::time_point(std::chrono::seconds(index * step));
        segments.push_back({index, static_cast<double>(index * step), HlsStream::kSegmentDuration,
                            fmt::format("seg{}.ts", index), "content",
                            guide_.programmeAt(channel, start).value_or(channel)});
    }
    return segments;
}

void MediaRoutes::_liveMedia(const httplib::Request& request, httplib::Response& response) {
    const auto channel = request.matches[1].str();
    if (!guide_.programmeAt(channel, now_())) {
        JsonResponse::sendError(response, 404, "no such live channel");
        return;
    }
    const auto window = _liveWindow(channel);
    response.set_header("Cache-Control", std::string(kLiveCache));
    // The media sequence number is the window's first index, so it advances by one as each segment
    // ages out; the playlist is never ended.
    response.set_content(HlsStream::media(window, window.front().index, false, ""), kPlaylistType);
}

void MediaRoutes::_liveSegment(const httplib::Request& request, httplib::Response& response) {
    const auto channel = request.matches[1].str();
    const auto index = numberIn(request.matches[3].str());
    const auto window = _liveWindow(channel);
    // A missing number, an unknown channel, or a segment newer than the window (not yet produced,
    // or past a stop fault) answers 404.
    if (!index || !guide_.programmeAt(channel, now_()) || *index > window.back().index) {
        JsonResponse::sendError(response, 404, "no such live segment");
        return;
    }
    for (const auto& segment : window) {
        if (segment.index == *index) {
            _sendSegment(channel, segment, response);
            return;
        }
    }
    // Older than the window: still served, as a server keeps recent segments a while.
    const auto start = std::chrono::system_clock::time_point(
        std::chrono::seconds(*index * static_cast<long>(HlsStream::kSegmentDuration)));
    // The older segment is rebuilt the same way _liveWindow builds its segments, with the title
    // taken from the guide at that segment's start.
    _sendSegment(channel,
                 {*index, *index * HlsStream::kSegmentDuration, HlsStream::kSegmentDuration,
                  fmt::format("seg{}.ts", *index), "content",
                  guide_.programmeAt(channel, start).value_or(channel)},
                 response);
}

void MediaRoutes::_sendSegment(const std::string& stream, const HlsSegment& segment,
                               httplib::Response& response) const {
    const auto fault = faults_.of(stream);
    const bool content = segment.kind == "content";
    // Only content segments take faults; ad segments pass through, and an unset optional never
    // equals an index. The stall comes before the failure check, so a segment that is both stalled
    // and failing waits and then answers 500; a zero or negative stall does not wait.
    if (content && fault.stalledSegment == segment.index) {
        std::this_thread::sleep_for(
            std::chrono::duration<double>(std::min(fault.stallSeconds, MediaFault::kMaximumStall)));
    }
    if (content && fault.failingSegment == segment.index) {
        JsonResponse::sendError(response, 500, "the segment failed (asked for)");
        return;
    }
    // Live segments get the same five-minute cache header as VOD ones.
    response.set_header("Cache-Control", std::string(kVodCache));
    response.set_content(HlsStream::payload(stream, segment), kSegmentType);
}

}  // namespace lumora::devserver
