/*
 * Loads the sample JSON files, checks the fields that later code reads without checking, and works
 * out every answer ahead of time: show pages, each video's next and recommended videos, the
 * all-shows listing, and the dashboard with show ids replaced by show summaries. The order inside
 * load matters: videos take on their show's fields before they are indexed and copied into
 * recommendations, and show pages exist before the dashboard resolves its ids through showPage.
 * After load only setMinimumBuildNumber and setGeoblocked change anything.
 */
#include "services/devserver/Catalogue.h"

#include <algorithm>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "services/devserver/Fixtures.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;
using Kind = json::value_t;

// Sections of a show page hold at most this many shows.
constexpr std::size_t kRelatedShowsLimit = 6;
// A video's recommendations list at most this many videos, not counting its next video.
constexpr std::size_t kRecommendedVideosLimit = 5;

// Episodes and extras repeat their show's identity, as the service sends them; the sample data
// gives it once per show.
void inheritShowFields(json& video, const json& show) {
    // Overwrites any field of the same name the video already had.
    video["showId"] = show["showId"];
    video["showTitle"] = show["name"];
    video["channel"] = show["channel"];
    video["genres"] = show["genres"];
}

// Cue points, when a video has them, are seconds into it: [{"time": 0}, {"time": 818}].
void checkCuePoints(const json& video, std::string_view where) {
    const auto cues = video.find("cuePoints");
    if (cues == video.end()) {
        return;
    }
    const auto isCue = [](const json& cue) {
        const auto time = cue.is_object() ? cue.find("time") : cue.end();
        // A cue needs a numeric "time" of zero or more; a non-object cue, a missing time or a time
        // of -1 all fail.
        return time != cue.end() && time->is_number() && time->get<double>() >= 0;
    };
    // A "cuePoints" that is present but not an array, null included, fails too; an empty list
    // passes.
    if (!cues->is_array() || !std::ranges::all_of(*cues, isCue)) {
        throw DevServerError(fmt::format(
            "sample data: {} has \"cuePoints\" that are not a list of {{\"time\": seconds}}",
            where));
    }
}

json summaryOf(const json& show) {
    json summary = show;
    summary.erase("episodes");
    summary.erase("extras");
    return summary;
}

bool isPlayable(const json& video) {
    // A video without "videoRenditions" counts as not playable.
    const auto renditions = video.value("videoRenditions", json::object());
    return renditions.contains("once") || renditions.contains("videoCloud");
}

bool sharesGenre(const json& a, const json& b) {
    // Genres are compared as JSON values; a show with no genres shares none with any show.
    return std::ranges::any_of(a["genres"], [&](const json& genre) {
        return std::ranges::find(b["genres"], genre) != b["genres"].end();
    });
}

// Other shows in catalogue order: those sharing a genre with `show` first, then the rest.
std::vector<const json*> relatedShows(const json& shows, const json& show) {
    std::vector<const json*> alike, others;
    for (const auto& other : shows) {
        // Only the show itself is left out, by id: for A (drama) among A, B (comedy), C (drama),
        // A's list is [C, B].
        if (other["showId"] != show["showId"]) {
            (sharesGenre(other, show) ? alike : others).push_back(&other);
        }
    }
    alike.insert(alike.end(), others.begin(), others.end());
    return alike;
}

const json* firstPlayableEpisode(const json& show, std::size_t from = 0) {
    const auto& episodes = show["episodes"];
    for (auto index = from; index < episodes.size(); ++index) {
        if (isPlayable(episodes[index])) {
            return &episodes[index];
        }
    }
    return nullptr;
}

json showSection(std::string title, const char* style, const std::vector<const json*>& shows) {
    json items = json::array();
    for (const auto* show : shows) {
        // All shows are walked but only the first kRelatedShowsLimit are kept, in the given order.
        if (items.size() < kRelatedShowsLimit) {
            items.push_back(summaryOf(*show));
        }
    }
    return {{"title", std::move(title)}, {"presentationStyle", style}, {"items", std::move(items)}};
}

std::string channelName(const json& channels, const json& slug) {
    for (const auto& channel : channels) {
        if (channel["slug"] == slug) {
            // load has given every channel a displayName, so a known slug always yields text; an
            // unknown one yields the slug.
            return channel["displayName"];
        }
    }
    return slug.get<std::string>();
}

json showPageOf(const json& show, const json& shows, const json& channels) {
    const auto related = relatedShows(shows, show);
    // A show that shares a genre and a channel appears in both sections.
    std::vector<const json*> alike, sameChannel;
    for (const auto* other : related) {
        if (sharesGenre(*other, show)) {
            alike.push_back(other);
        }
        if ((*other)["channel"] == show["channel"]) {
            sameChannel.push_back(other);
        }
    }
    json sections = json::array();
    // Empty sections are left out, so a page can have no sections at all.
    if (!alike.empty()) {
        sections.push_back(showSection("More like this", "tile-landscape", alike));
    }
    if (!sameChannel.empty()) {
        sections.push_back(
            showSection(fmt::format("More from {}", channelName(channels, show["channel"])),
                        "poster-grid", sameChannel));
    }
    const auto& showId = show["showId"].get_ref<const std::string&>();
    // The slot name is a fixed prefix followed by the show id; "genre" is added only when the show
    // has one, and takes the first.
    json adParameters = {{"slotname", "/6022/vela.lumora/shows/" + showId},
                         {"show", showId},
                         {"channel", show["channel"]}};
    if (!show["genres"].empty()) {
        adParameters["genre"] = show["genres"][0];
    }
    return {{"show", show},
            {"sections", std::move(sections)},
            {"configuration", {{"staticAdParams", std::move(adParameters)}}}};
}

}  // namespace

Catalogue Catalogue::load(const std::filesystem::path& directory, std::string_view host) {
    Catalogue catalogue;
    const auto source = Fixtures::read(directory, "catalogue.json", host);
    // Channels are copied so that missing display names can be filled in; genres are only checked,
    // so a reference does.
    json channels = Fixtures::require(source, "channels", Kind::array, "catalogue.json");
    for (auto& channel : channels) {
        const auto slug =
            Fixtures::require(channel, "slug", Kind::string, "catalogue.json: a channel")
                .get<std::string>();
        // A channel with no displayName is shown by its slug.
        channel["displayName"] =
            Fixtures::optionalText(channel, "displayName", "catalogue.json: channel " + slug, slug);
    }
    const auto& genres = Fixtures::require(source, "genres", Kind::array, "catalogue.json");
    for (const auto& genre : genres) {
        const auto slug = Fixtures::require(genre, "slug", Kind::string, "catalogue.json: a genre")
                              .get<std::string>();
        // Only checked for its type; genres without a display name keep none.
        Fixtures::optionalText(genre, "displayName", "catalogue.json: genre " + slug);
    }
    json shows = Fixtures::require(source, "shows", Kind::array, "catalogue.json");
    for (auto& show : shows) {
        const auto& showId =
            Fixtures::require(show, "showId", Kind::string, "catalogue.json: a show");
        const auto where = fmt::format("catalogue.json: show {}", showId.get<std::string>());
        Fixtures::require(show, "name", Kind::string, where);
        Fixtures::require(show, "channel", Kind::string, where);
        Fixtures::require(show, "genres", Kind::array, where);
        for (const char* list : {"episodes", "extras"}) {
            Fixtures::require(show, list, Kind::array, where);
            for (auto& video : show[list]) {
                const auto& videoId = Fixtures::require(video, "videoId", Kind::string, where);
                checkCuePoints(video,
                               fmt::format("{}, video {}", where, videoId.get<std::string>()));
                // Runs after the checks above, so the fields it copies are known to exist.
                inheritShowFields(video, show);
            }
        }
    }
    // Duplicates throw here, before any page or recommendation is built.
    catalogue._addShows(shows);
    catalogue._addRecommendations(shows);
    for (const auto& show : shows) {
        // Each page is built from the whole list of shows, with videos already carrying their
        // show's fields.
        catalogue.showPages_.emplace(show["showId"], showPageOf(show, shows, channels));
    }

    json summaries = json::array();
    std::ranges::transform(shows, std::back_inserter(summaries), summaryOf);
    catalogue.allShows_ = {{"channels", channels}, {"genres", genres}, {"shows", summaries}};

    auto dashboard = Fixtures::read(directory, "dashboard.json", host);
    const auto hero = Fixtures::require(dashboard, "heroItem", Kind::string, "dashboard.json");
    // The hero must name a known show, or load throws.
    dashboard["heroItem"] = catalogue._showSummary(hero, "dashboard.json");
    Fixtures::require(dashboard, "sections", Kind::array, "dashboard.json");
    for (auto& section : dashboard["sections"]) {
        Fixtures::require(section, "items", Kind::array, "a dashboard section");
        for (auto& item : section["items"]) {
            // A non-string item becomes "", which names no show, so it throws like an unknown id.
            item = catalogue._showSummary(item.is_string() ? item.get<std::string>() : "",
                                          "dashboard.json");
        }
    }
    catalogue.dashboard_ = std::move(dashboard);

    catalogue.appParameters_ = Fixtures::read(directory, "app-params.json", host);
    // Expected as an object keyed by platform, which appParameters and the setters rely on.
    if (!catalogue.appParameters_.is_object()) {
        throw DevServerError("sample data: app-params.json is not an object of platforms");
    }
    catalogue.help_ = Fixtures::read(directory, "help.json", host);
    Fixtures::require(catalogue.help_, "content", Kind::array, "help.json");
    catalogue.privacyPolicy_ = Fixtures::read(directory, "privacy-policy.json", host);
    Fixtures::require(catalogue.privacyPolicy_, "content", Kind::array, "privacy-policy.json");
    return catalogue;
}

void Catalogue::_addShows(const json& shows) {
    std::set<std::string> showIds;
    for (const auto& show : shows) {
        // The set catches a repeated show id; videos_ catches a video id repeated anywhere, across
        // shows and between episodes and extras.
        if (!showIds.insert(show["showId"]).second) {
            throw DevServerError(fmt::format("sample data: show {} appears twice",
                                             show["showId"].get<std::string>()));
        }
        for (const char* list : {"episodes", "extras"}) {
            for (const auto& video : show[list]) {
                if (!videos_.emplace(video["videoId"], video).second) {
                    throw DevServerError(fmt::format("sample data: video {} appears twice",
                                                     video["videoId"].get<std::string>()));
                }
            }
        }
    }
}

void Catalogue::_addRecommendations(const json& shows) {
    for (const auto& show : shows) {
        const auto related = relatedShows(shows, show);
        for (const char* list : {"episodes", "extras"}) {
            const auto& videos = show[list];
            for (std::size_t index = 0; index < videos.size(); ++index) {
                // An episode's next video is the next playable episode after it in its show; an
                // extra starts with none. Related shows then give their first playable episode:
                // the first fills a missing next video and the rest go to recommendations. For A's
                // last episode with related shows [C, B], both playable, nextVideo is C's first
                // episode and recommendedVideos holds B's.
                const json* next = list == std::string_view("episodes")
                                       ? firstPlayableEpisode(show, index + 1)
                                       : nullptr;
                json recommended = json::array();
                for (const auto* other : related) {
                    const auto* episode = firstPlayableEpisode(*other);
                    if (!episode) {
                        continue;
                    }
                    // When next is already set, the first related episode goes into
                    // recommendations like the others.
                    if (!next) {
                        next = episode;
                    } else if (recommended.size() < kRecommendedVideosLimit) {
                        recommended.push_back(*episode);
                    }
                }
                json answer = {{"recommendedVideos", std::move(recommended)}};
                if (next) {
                    answer["nextVideo"] = *next;
                }
                // Keyed by video id, which _addShows has made unique.
                recommendations_.emplace(videos[index]["videoId"], std::move(answer));
            }
        }
    }
}

// Throws with `where` in the message when the id names no show.
json Catalogue::_showSummary(const std::string& showId, std::string_view where) const {
    const auto* page = showPage(showId);
    if (!page) {
        throw DevServerError(
            fmt::format("sample data: {} names an unknown show \"{}\"", where, showId));
    }
    // The page's show has its videos, so they are stripped to match the all-shows summaries.
    return summaryOf((*page)["show"]);
}

namespace {
// Shared by the three lookups below; the pointer stays valid while the map is unchanged.
template <typename Map>
const json* find(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}
}  // namespace

void Catalogue::setMinimumBuildNumber(long buildNumber) {
    for (auto& parameters : appParameters_) {
        // Entries that are not objects are left alone.
        if (parameters.is_object()) {
            parameters["minimumBuildNumber"] = buildNumber;
        }
    }
}

void Catalogue::setGeoblocked() {
    for (auto& parameters : appParameters_) {
        if (parameters.is_object()) {
            // Stored as the string "true", not as a boolean.
            parameters["geoblock"] = "true";
        }
    }
}

const json* Catalogue::appParameters(const std::string& platform) const {
    const auto found = appParameters_.find(platform);
    // load has made sure appParameters_ is an object, so lookups by platform name apply.
    return found == appParameters_.end() ? nullptr : &*found;
}

const json* Catalogue::showPage(const std::string& showId) const {
    return find(showPages_, showId);
}

const json* Catalogue::recommendations(const std::string& videoId) const {
    return find(recommendations_, videoId);
}

const json* Catalogue::video(const std::string& videoId) const {
    return find(videos_, videoId);
}

}  // namespace lumora::devserver
