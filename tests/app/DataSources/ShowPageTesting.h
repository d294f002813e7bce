/*
 * Builds episode videos and a complete single-show page for show-page data source tests, using the
 * show and section builders from the sections helpers. makeShowPage fills the show's episodes,
 * extras and further sections by count. It always sets the ad parameters to a JSON object, adding
 * the slot and show keys only when a slot is given.
 */
#pragma once

#include <memory>
#include <string>

#include "shared/Models/QVAdditionalConfiguration.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVSingleShow.h"
#include "shared/Models/QVVideoObject.h"
#include "tests/app/DataSources/SectionsTesting.h"

namespace lumora::test {

inline std::shared_ptr<QVVideoObject> makeEpisode(const std::string& id) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = id;
    video->name = "Episode " + id;
    // Every episode gets the same 1500-second duration; only the id-derived text and tile address
    // differ.
    video->duration = 1500;
    video->synopsis = "What happens in " + id + ".";
    video->images = std::make_shared<QVImageSet>();
    // The literal [width] and [height] tokens stay in the query string as written.
    video->images->videoTile =
        NSURL::URLWithString("https://images.test/" + id + "/tile.jpg?w=[width]&h=[height]");
    return video;
}

// A show page of `episodes` episodes ("e0", "e1", ...), `extras` extras ("x0", ...) and
// `sections` further sections, whose ads go to `slot` (none when empty).
inline std::shared_ptr<QVSingleShow> makeShowPage(
    int episodes, int extras, int sections, const std::string& slot = "/6022/vela.lumora/iphone") {
    auto page = std::make_shared<QVSingleShow>();
    page->show = makeShow("night-ward");
    page->show->synopsis = "A hospital after dark.";
    for (int index = 0; index < episodes; ++index) {
        page->show->episodes.push_back(makeEpisode("e" + std::to_string(index)));
    }
    for (int index = 0; index < extras; ++index) {
        page->show->extras.push_back(makeEpisode("x" + std::to_string(index)));
    }
    for (int index = 0; index < sections; ++index) {
        // Each further section holds four landscape-tile shows whose ids come from its title, e.g.
        // More 0-0 to More 0-3.
        page->sections.push_back(makeSection("More " + std::to_string(index), 4,
                                             QVSectionPresentationStyle::TileLandscape));
    }
    page->configuration = std::make_shared<QVAdditionalConfiguration>();
    // Assigning an empty object first means an empty slot still leaves staticAdParams as an object
    // with no keys, not a null value.
    page->configuration->staticAdParams = nlohmann::json::object();
    if (!slot.empty()) {
        page->configuration->staticAdParams["slotname"] = slot;
        page->configuration->staticAdParams["show"] = "night-ward";
    }
    return page;
}

}  // namespace lumora::test
