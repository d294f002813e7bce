/*
 * Builds show and section models with predictable text and image addresses, and a selection
 * delegate that records every callback it gets. Tests of the browsing data sources can feed these
 * models in and then check what was selected. makeSection names each show from its own title and
 * index, so shows in different sections get distinct ids.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "platform/foundation/CGGeometry.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVSection.h"
#include "shared/Models/QVShow.h"

namespace lumora::test {

inline std::shared_ptr<QVShow> makeShow(const std::string& id) {
    auto show = std::make_shared<QVShow>();
    show->showId = id;
    show->name = "Show " + id;
    show->overlayTitle = "Title " + id;
    show->images = std::make_shared<QVImageSet>();
    show->images->showTile = NSURL::URLWithString("https://images.test/" + id + "/tile.jpg");
    return show;
}

inline std::shared_ptr<QVSection> makeSection(const std::string& title, int shows,
                                              QVSectionPresentationStyle style) {
    auto section = std::make_shared<QVSection>();
    section->title = title;
    section->presentationStyle = style;
    // Ids are the title, a dash and the index from 0 to shows-1: title "Top" with 3 shows gives
    // Top-0, Top-1 and Top-2. A zero or negative count leaves items empty.
    for (int index = 0; index < shows; ++index) {
        section->items.push_back(makeShow(title + "-" + std::to_string(index)));
    }
    return section;
}

// Records what a browsing screen hears.
class RecordingSelectionDelegate : public QVSectionsSelectionDelegate {
  public:
    // Both vectors grow together on each call, so index i of shows and of frames belong to the
    // same selection.
    void didSelectShow(const std::shared_ptr<QVShow>& show, CGRect frame) override {
        shows.push_back(show);
        frames.push_back(frame);
    }
    // All three respondsTo methods return true, so every kind of selection is reported as handled.
    bool respondsToDidSelectShow() const override { return true; }
    void didSelectVideo(const std::shared_ptr<QVVideoObject>& video) override {
        videos.push_back(video);
    }
    bool respondsToDidSelectVideo() const override { return true; }
    void didSelectLiveBroadcast(const std::shared_ptr<QVLiveBroadcast>& broadcast) override {
        broadcasts.push_back(broadcast);
    }
    bool respondsToDidSelectLiveBroadcast() const override { return true; }

    std::vector<std::shared_ptr<QVShow>> shows;
    std::vector<CGRect> frames;
    std::vector<std::shared_ptr<QVVideoObject>> videos;
    std::vector<std::shared_ptr<QVLiveBroadcast>> broadcasts;
};

}  // namespace lumora::test
