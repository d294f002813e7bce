/*
 * Builds the benchmark catalogue as one compact JSON text: kShows show objects, each holding
 * kEpisodesPerShow episodes, plus four channels and three genres. Every value comes only from the
 * show and episode indices, so the text is the same on every run. catalogueText builds it on its
 * first call and keeps it in a function-local static; the helpers above it only shape single
 * fields.
 */
#include "bench/GeneratedCatalogue.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace lumora::bench {

namespace {

// Joins a fixed image host, the path, ".jpg" and a query of escaped width and height placeholders.
std::string imageURL(const std::string& path) {
    return "https://img.lumora.test/" + path + ".jpg?w=%5Bwidth%5D&h=%5Bheight%5D";
}

// Wraps each field into range, so any non-negative input gives a well-formed stamp: day 25 and
// minute 130 give month 2, day 26, 02:10.
std::string timestamp(int day, int minute) {
    // snprintf cuts the text at the buffer's end rather than writing past it, and the fixed format
    // fits well inside 64 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "2016-%02d-%02dT%02d:%02d:00.250+13:00", 1 + day % 12,
                  1 + day % 28, minute / 60 % 24, minute % 60);
    return text;
}

// Show 3, episode 12 gives episode "13", season "2", a duration of 1200 + (93 + 84) % 2400 = 1377,
// geoblock "true" (12 % 3 == 0), castEnabled true, creditsCuePoint 1162 and channel suffix 3.
// Geoblock is the string "true" or "false", while castEnabled is a JSON boolean.
nlohmann::json episode(int show, int number) {
    const std::string showId = "show-" + std::to_string(show);
    const std::string videoId = showId + "-vid-" + std::to_string(number);
    return {
        {"showId", showId},
        {"showTitle", "Show number " + std::to_string(show)},
        {"videoId", videoId},
        {"name", "Episode " + std::to_string(number) + " of show " + std::to_string(show)},
        {"episode", std::to_string(number + 1)},
        {"season", std::to_string(1 + number / 10)},
        {"synopsis", "In which the people of show " + std::to_string(show) +
                         " meet again, and a few things go wrong before they go right."},
        {"videoRenditions",
         {{"once",
           {{"url", "https://ads.lumora.test/once/" + videoId +
                        ".m3u8?d=%5Bdeviceid%5D&b=%5Bb64-deviceid%5D"},
            {"brightcoveId", "bc-" + videoId}}},
          {"videoCloud",
           {{"brightcoveId", "bc-" + videoId},
            {"hlsUrl", "https://media.lumora.test/hls/" + videoId + "/master.m3u8"}}}}},
        {"airedDate", timestamp(show + number, show * 7 + number)},
        {"availableDate", timestamp(show + number + 1, show * 5 + number)},
        {"expiryDate", timestamp(show + number + 90, show * 3 + number)},
        {"duration", 1200 + (show * 31 + number * 7) % 2400},
        {"geoblock", number % 3 == 0 ? "true" : "false"},
        {"images", {{"videoTile", imageURL("videos/" + videoId + "/tile")}}},
        {"externalMediaId", "bc-" + videoId},
        {"cuePoints", {{{"time", 0}}, {{"time", 600.5}}, {{"time", 1140}}}},
        {"type", "episode"},
        {"castEnabled", number % 5 != 0},
        {"creditsCuePoint", 1150 + number},
        {"channel", "lumora-" + std::to_string(show % 4)},
        {"genres", {"drama", show % 2 ? "comedy" : "crime"}},
    };
}

}  // namespace

const std::string& catalogueText() {
    // The lambda runs once, under C++'s thread-safe static initialisation, and every later call
    // returns the same string. While it runs, the whole tree and its dumped text are both in
    // memory.
    static const std::string text = [] {
        nlohmann::json shows = nlohmann::json::array();
        for (int show = 0; show < kShows; ++show) {
            nlohmann::json episodes = nlohmann::json::array();
            for (int number = 0; number < kEpisodesPerShow; ++number) {
                episodes.push_back(episode(show, number));
            }
            const std::string showId = "show-" + std::to_string(show);
            // Genres and channel use the same formulas as this show's episodes, so a show and its
            // episodes agree. The overlay title is empty when show % 3 == 0. The hero episode
            // points at video 3, which exists while kEpisodesPerShow is above 3.
            shows.push_back({
                {"showId", showId},
                {"name", "Show number " + std::to_string(show)},
                {"overlayTitle", show % 3 ? "New Season" : ""},
                {"images",
                 {{"dashboardHero", imageURL("shows/" + showId + "/hero")},
                  {"showHero", imageURL("shows/" + showId + "/show-hero")},
                  {"showTile", imageURL("shows/" + showId + "/tile")}}},
                {"genres", {"drama", show % 2 ? "comedy" : "crime"}},
                {"channel", "lumora-" + std::to_string(show % 4)},
                {"synopsis", "A show about the many lives of show " + std::to_string(show) + "."},
                {"partial", "false"},
                {"marketingType", "series"},
                {"episodes", std::move(episodes)},
                {"heroEpisode", {{"title", "Episode 3"}, {"videoId", showId + "-vid-3"}}},
                {"webLink", "https://www.lumora.test/shows/" + showId},
            });
        }
        // One entry for each of the four slugs that show % 4 yields.
        nlohmann::json channels = nlohmann::json::array();
        for (int channel = 0; channel < 4; ++channel) {
            channels.push_back({{"slug", "lumora-" + std::to_string(channel)},
                                {"displayName", "Lumora " + std::to_string(channel)},
                                {"logo", imageURL("channels/" + std::to_string(channel))}});
        }
        // The three genre slugs that the shows and episodes use.
        const nlohmann::json genres = {{{"slug", "drama"}, {"displayName", "Drama"}},
                                       {{"slug", "comedy"}, {"displayName", "Comedy"}},
                                       {{"slug", "crime"}, {"displayName", "Crime"}}};
        // nlohmann's default object keeps its keys sorted, and dump() with no indent writes no
        // whitespace.
        return nlohmann::json{{"channels", channels}, {"genres", genres}, {"shows", shows}}.dump();
    }();
    return text;
}

}  // namespace lumora::bench
