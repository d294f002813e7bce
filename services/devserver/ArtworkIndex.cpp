#include "services/devserver/ArtworkIndex.h"

#include <fmt/format.h>

#include "platform/foundation/NSURL.h"
#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;

// Missing and wrongly typed values both come back empty, so callers treat them alike.
std::string text(const json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : "";
}

// The member, or null (which iterates as nothing) when it is not there.
const json& member(const json& object, const char* key) {
    // A default json is null, which iterates as nothing and finds no keys.
    static const json kNothing;
    const auto found = object.find(key);
    return found == object.end() ? kNothing : *found;
}

bool isBlank(const std::string& text) {
    // True for the empty string as well as for whitespace only.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// "First · Second", or the one that is there.
std::string joined(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) {
        return first.empty() ? second : first;
    }
    return first + " \u00b7 " + second;
}

// With both parts there are two labels, longest first: ("Drama", "News 24") gives ["Drama · News
// 24", "Drama"]; with one part it is just that part, and with none a single empty label.
std::vector<std::string> labels(const std::string& main, const std::string& context) {
    std::vector<std::string> all{joined(main, context)};
    if (!main.empty() && !context.empty()) {
        all.push_back(main);
    }
    return all;
}

// Season "2" and episode "5" give "S2 E5", only episode "5" gives "E5", only season "2" gives
// "S2"; with neither, an extra is labelled "Extra" and anything else gets "".
std::string episodeLabel(const json& video) {
    const auto season = text(video, "season");
    const auto episode = text(video, "episode");
    if (season.empty() && episode.empty()) {
        return text(video, "type") == "extra" ? "Extra" : "";
    }
    if (season.empty()) {
        return "E" + episode;
    }
    return episode.empty() ? "S" + season : fmt::format("S{} E{}", season, episode);
}

}  // namespace

ArtworkIndex::ArtworkIndex(const Catalogue& catalogue, const LiveGuide& guide,
                           const std::string& host)
    : host_(host) {
    const auto& all = catalogue.allShows();
    for (const auto& genre : all["genres"]) {
        genreNames_.emplace(text(genre, "slug"), text(genre, "displayName"));
    }
    // Catalogue channels are keyed by slug and guide channels by title; emplace keeps the first
    // name given for a key.
    _addChannels(all["channels"], "slug");
    _addChannels(guide.channels(), "title");
    for (const auto& summary : all["shows"]) {
        // The show page is preferred because the summaries in allShows have their episodes and
        // extras erased.
        const auto* page = catalogue.showPage(summary["showId"].get<std::string>());
        _addShow(page ? (*page)["show"] : summary);
    }
}

const IndexedImage* ArtworkIndex::find(const std::string& path) const {
    const auto found = images_.find(path);
    return found == images_.end() ? nullptr : &found->second;
}

void ArtworkIndex::add(const std::string& path, IndexedImage image) {
    // Replaces any image already at the path, unlike _addImage, which keeps the first.
    images_.insert_or_assign(path, std::move(image));
}

void ArtworkIndex::_addChannels(const json& channels, const char* slugKey) {
    for (const auto& channel : channels) {
        auto name = text(channel, "displayName");
        if (name.empty()) {
            name = text(channel, slugKey);
        }
        channelNames_.emplace(text(channel, slugKey), name);
        // A new name gets the accent numbered by how many names came before it, so the first
        // distinct channel gets wordmarkAccent(0); a name seen before keeps its accent.
        const auto accent =
            wordmarkAccents_.try_emplace(name, wordmarkAccent(wordmarkAccents_.size()))
                .first->second;
        _addImage(member(channel, "logo"), {.style = Artwork::Style::Wordmark,
                                            .title = name,
                                            .palette = {.accent = accent},
                                            .seed = stableHash(name)});
    }
}

void ArtworkIndex::_addShow(const json& show) {
    // The first genre is the show's own; it picks the colours.
    const auto& genres = member(show, "genres");
    // A missing or non-string first genre passes "" to paletteForGenre.
    const auto genre = !genres.empty() && genres[0].is_string() ? genres[0].get<std::string>() : "";
    const auto& palette = paletteForGenre(genre);
    const auto name = text(show, "name");
    const auto channel = channelNames_.find(text(show, "channel"));
    // The app draws a show's overlay title over its images, so those leave it out.
    const bool titledByApp = !isBlank(text(show, "overlayTitle"));
    const Artwork showArt{
        .title = titledByApp ? "" : name,
        .labels = labels(_genreName(genre), channel == channelNames_.end() ? "" : channel->second),
        .palette = palette,
        .seed = stableHash(text(show, "showId"))};
    // Every entry of the show's image set is indexed, whatever its kind.
    for (const auto& [kind, url] : member(show, "images").items()) {
        _addImage(url, showArt);
    }
    for (const char* list : {"episodes", "extras"}) {
        for (const auto& video : member(show, list)) {
            const auto title = text(video, "name");
            // A video with no name of its own is titled with the show's name.
            const Artwork videoArt{.title = title.empty() ? name : title,
                                   .labels = labels(episodeLabel(video), name),
                                   .palette = palette,
                                   .seed = stableHash(text(video, "videoId"))};
            for (const auto& [kind, url] : member(video, "images").items()) {
                _addImage(url, videoArt);
            }
        }
    }
}

void ArtworkIndex::_addImage(const json& url, const Artwork& artwork) {
    if (!url.is_string()) {
        return;
    }
    const auto parsed = NSURL::URLWithString(url.get<std::string>());
    // The raw string must start with exactly this scheme and host; the parsed path alone becomes
    // the key, so a query string plays no part in lookups.
    if (!parsed || !url.get<std::string>().starts_with("https://" + host_ + "/")) {
        return;
    }
    const auto path = parsed->path();
    ImageFormat format;
    // The extension test is case-sensitive: ".PNG" throws.
    if (path.ends_with(".png")) {
        format = ImageFormat::Png;
    } else if (path.ends_with(".jpg") || path.ends_with(".jpeg")) {
        format = ImageFormat::Jpeg;
    } else {
        throw DevServerError(
            fmt::format("sample data: image {} is neither a .png nor a .jpg", path));
    }
    // emplace keeps the first artwork indexed for a path, so when a show and one of its videos
    // name the same URL the show's artwork stays.
    images_.emplace(path, IndexedImage{artwork, format});
}

std::string ArtworkIndex::_genreName(const std::string& slug) const {
    const auto found = genreNames_.find(slug);
    // An unknown slug labels the image with the slug itself.
    return found == genreNames_.end() ? slug : found->second;
}

}  // namespace lumora::devserver
