/*
 * Serves the content API's JSON resources under the API root from the catalogue, the live guide
 * and the watch history, with a Cache-Control value for each kind of resource. Every handler
 * either sends the found resource or sends an error and stops. The user routes first resolve a
 * user from the "userToken" header through _user. A POSTed watch record is parsed and checked
 * against the catalogue's video, then marked complete or not and stamped with now_() before it is
 * saved. The POST and DELETE routes answer with the user's whole updated history.
 */
#include "services/devserver/ContentApi.h"

#include <fmt/format.h>

#include "services/devserver/DevServerError.h"
#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;

// How long clients may keep each resource.
constexpr std::string_view kAppParametersCache = "public, max-age=300";
constexpr std::string_view kDashboardCache = "public, max-age=60";
constexpr std::string_view kAllShowsCache = "public, max-age=600";
constexpr std::string_view kShowCache = "public, max-age=120";
constexpr std::string_view kRecommendationsCache = "public, max-age=120";
constexpr std::string_view kTextsCache = "public, max-age=3600";
constexpr std::string_view kLiveGuideCache = "public, max-age=30";
// Watch histories change with every report of the player.
constexpr std::string_view kUserCache = "private, no-store";

// The share of a video without a credits cue point that counts as watched to the end.
constexpr double kCompleteShare = 0.95;

// Sends the 404 itself when `resource` is null and hands the pointer back, so callers send only on
// non-null and must send nothing more on null.
const json* found(const json* resource, httplib::Response& response, std::string_view what,
                  const std::string& id) {
    if (!resource) {
        JsonResponse::sendError(response, 404, fmt::format("no {} \"{}\"", what, id));
    }
    return resource;
}

// A positive credits cue point wins; without one, 95% of the duration counts. Example: with no
// credits and a duration of 1200, position 1140 (1200 × 0.95) is complete and 1139 is not. A video
// with neither number is never complete.
bool isComplete(const json& video, double position) {
    const auto credits = video.find("creditsCuePoint");
    if (credits != video.end() && credits->is_number() && credits->get<double>() > 0) {
        return position >= credits->get<double>();
    }
    const auto duration = video.find("duration");
    return duration != video.end() && duration->is_number() &&
           position >= duration->get<double>() * kCompleteShare;
}

// Keeps the records' order as the store hands them over, wrapped as {"history": [...]}.
json historyOf(const std::vector<WatchRecord>& records) {
    json history = json::array();
    for (const auto& record : records) {
        history.push_back({{"videoId", record.videoId},
                           {"brightcoveId", record.brightcoveId},
                           {"currentPosition", record.currentPosition},
                           {"isComplete", record.isComplete},
                           {"lastWatchedDate", record.lastWatchedDate()}});
    }
    return {{"history", std::move(history)}};
}

// Fills `record` from the one watch record of a POST body; answers what is wrong with the body.
std::optional<std::string> readSubmission(const std::string& body, WatchRecord& record) {
    // The depth check comes first, so a body that is nested too deeply gets its own message rather
    // than the generic "not JSON".
    const auto [parsed, tooDeep] = JsonBody::parse(body);
    if (tooDeep) {
        return JsonBody::tooDeepMessage();
    }
    if (parsed.is_discarded()) {
        return "the body is not JSON";
    }
    // Both an empty array and an array of two records are refused, as is an array holding a
    // non-object.
    if (!parsed.is_array() || parsed.size() != 1 || !parsed[0].is_object()) {
        return "the body must be a JSON array of exactly one watch record";
    }
    const auto& item = parsed[0];
    // Treats a missing key and a non-string value alike as an empty string, so the single
    // emptiness check below covers both cases.
    const auto text = [&](const char* key) {
        const auto value = item.find(key);
        return value != item.end() && value->is_string() ? value->get<std::string>() : "";
    };
    record.videoId = text("videoId");
    record.brightcoveId = text("brightcoveId");
    if (record.videoId.empty() || record.brightcoveId.empty()) {
        return "\"videoId\" and \"brightcoveId\" must be non-empty strings";
    }
    const auto position = item.find("currentPosition");
    // Zero is accepted and negative positions are refused. Only a number passes, so a numeric
    // string such as "30" is refused.
    if (position == item.end() || !position->is_number() || position->get<double>() < 0) {
        return "\"currentPosition\" must be a number of seconds, not negative";
    }
    // The record keeps the JSON number as given; _submitHistory reads it back as a double to judge
    // completeness.
    record.currentPosition = *position;
    return std::nullopt;
}

}  // namespace

// Falls back to the system clock unless the options supply `now`. An empty userForToken is
// allowed; _user then uses the token itself as the user.
ContentApi::ContentApi(Catalogue catalogue, LiveGuide guide, const DevServerOptions& options,
                       DevServerStore* store)
    : catalogue_(std::move(catalogue)),
      guide_(std::move(guide)),
      history_(store),
      now_(options.now ? options.now : [] { return std::chrono::system_clock::now(); }),
      userForToken_(options.userForToken) {}

std::vector<Route> ContentApi::routes() {
    using Request = httplib::Request;
    using Response = httplib::Response;
    const std::string root = kRoot;
    // Matches exactly one path segment. Each occurrence in a pattern becomes the next capture:
    // matches[1], and for the DELETE route also matches[2].
    const std::string id = "([^/]+)";
    return {
        {"GET", root + "app-params/" + id,
         [this](const Request& request, Response& response) {
             const auto platform = request.matches[1].str();
             if (const auto* parameters = found(catalogue_.appParameters(platform), response,
                                                "app parameters for the platform", platform)) {
                 JsonResponse::send(response, *parameters, kAppParametersCache);
             }
         }},
        {"GET", root + "dashboard",
         [this](const Request&, Response& response) {
             JsonResponse::send(response, catalogue_.dashboard(), kDashboardCache);
         }},
        {"GET", root + "shows",
         [this](const Request&, Response& response) {
             JsonResponse::send(response, catalogue_.allShows(), kAllShowsCache);
         }},
        {"GET", root + "show/" + id,
         [this](const Request& request, Response& response) {
             const auto showId = request.matches[1].str();
             if (const auto* page = found(catalogue_.showPage(showId), response, "show", showId)) {
                 JsonResponse::send(response, *page, kShowCache);
             }
         }},
        {"GET", root + "video/recommended/" + id,
         [this](const Request& request, Response& response) {
             const auto videoId = request.matches[1].str();
             if (const auto* recommendations =
                     found(catalogue_.recommendations(videoId), response, "video", videoId)) {
                 JsonResponse::send(response, *recommendations, kRecommendationsCache);
             }
         }},
        {"GET", root + "content/help",
         [this](const Request&, Response& response) {
             JsonResponse::send(response, catalogue_.help(), kTextsCache);
         }},
        {"GET", root + "content/privacy-policy",
         [this](const Request&, Response& response) {
             JsonResponse::send(response, catalogue_.privacyPolicy(), kTextsCache);
         }},
        {"GET", root + "live-epg",
         [this](const Request&, Response& response) {
             // The guide is taken at the current time of now_, which is why it has the shortest
             // cache lifetime.
             JsonResponse::send(response, guide_.at(now_()), kLiveGuideCache);
         }},
        {"GET", root + "user/history/watching",
         [this](const Request& request, Response& response) {
             if (const auto user = _user(request, response)) {
                 JsonResponse::send(response, _watching(history_.records(*user)), kUserCache);
             }
         }},
        {"GET", root + "user/history",
         [this](const Request& request, Response& response) {
             if (const auto user = _user(request, response)) {
                 JsonResponse::send(response, historyOf(history_.records(*user)), kUserCache);
             }
         }},
        {"POST", root + "user/history",
         [this](const Request& request, Response& response) { _submitHistory(request, response); }},
        {"DELETE", root + "user/history/" + id + "/" + id,
         [this](const Request& request, Response& response) { _deleteHistory(request, response); }},
    };
}

std::optional<std::string> ContentApi::_user(const httplib::Request& request,
                                             httplib::Response& response) const {
    // A missing header and an empty one both come back empty, so both are answered with 401.
    const auto token = request.get_header_value("userToken");
    if (token.empty()) {
        JsonResponse::sendError(response, 401, "a signed-in user's \"userToken\" header is needed");
        return std::nullopt;
    }
    // With no mapping, the token itself names the user. A mapping that returns nullopt makes the
    // token invalid.
    auto user = userForToken_ ? userForToken_(token) : std::optional<std::string>(token);
    if (!user) {
        JsonResponse::sendError(response, 401, "the user token is not valid");
    }
    return user;
}

void ContentApi::_submitHistory(const httplib::Request& request, httplib::Response& response) {
    // Authentication comes before parsing, so a request without a user gets 401 even when its body
    // is malformed.
    const auto user = _user(request, response);
    if (!user) {
        return;
    }
    WatchRecord record;
    if (const auto problem = readSubmission(request.body, record)) {
        JsonResponse::sendError(response, 400, *problem);
        return;
    }
    // An unknown videoId is answered with 404 by found, not with 400.
    const auto* video = found(catalogue_.video(record.videoId), response, "video", record.videoId);
    if (!video) {
        return;
    }
    // A video without "externalMediaId" compares as "", which never equals the non-empty
    // brightcoveId that readSubmission guarantees, so such a video always gets 400.
    if (video->value("externalMediaId", "") != record.brightcoveId) {
        JsonResponse::sendError(response, 400,
                                fmt::format("\"{}\" is not the platform identifier of video \"{}\"",
                                            record.brightcoveId, record.videoId));
        return;
    }
    // Completeness and the time are set by the server; any "isComplete" or date field in the body
    // is ignored.
    record.isComplete = isComplete(*video, record.currentPosition.get<double>());
    record.lastWatched = now_();
    // save returns the user's records after the write, so the answer shows the new state.
    JsonResponse::send(response, historyOf(history_.save(*user, std::move(record))), kUserCache);
}

void ContentApi::_deleteHistory(const httplib::Request& request, httplib::Response& response) {
    const auto user = _user(request, response);
    if (!user) {
        return;
    }
    // The first segment is the video id and the second is the platform id, in the order of the
    // DELETE pattern.
    const auto videoId = request.matches[1].str();
    const auto brightcoveId = request.matches[2].str();
    // An empty result means that no record matched both ids, and the request gets 404.
    if (const auto records = history_.remove(*user, videoId, brightcoveId)) {
        JsonResponse::send(response, historyOf(*records), kUserCache);
    } else {
        JsonResponse::sendError(
            response, 404,
            fmt::format("no watch record of video \"{}\" with \"{}\"", videoId, brightcoveId));
    }
}

// Takes the platform id from the catalogue rather than from the caller. It is left empty when the
// video has no "externalMediaId".
void ContentApi::addWatchRecord(const std::string& user, const std::string& videoId,
                                double position) {
    const auto* video = catalogue_.video(videoId);
    if (!video) {
        throw DevServerError("no video \"" + videoId + "\" in the catalogue to watch");
    }
    WatchRecord record{.videoId = videoId,
                       .brightcoveId = video->value("externalMediaId", ""),
                       .currentPosition = position,
                       .isComplete = isComplete(*video, position),
                       .lastWatched = now_()};
    (void)history_.save(user, std::move(record));
}

// Lists the full catalogue entries of the unfinished videos in history order. A record whose video
// is no longer in the catalogue is skipped instead of failing.
nlohmann::json ContentApi::_watching(const std::vector<WatchRecord>& records) const {
    json videos = json::array();
    for (const auto& record : records) {
        const auto* video = catalogue_.video(record.videoId);
        if (video && !record.isComplete) {
            videos.push_back(*video);
        }
    }
    return {{"history", std::move(videos)}};
}

}  // namespace lumora::devserver
