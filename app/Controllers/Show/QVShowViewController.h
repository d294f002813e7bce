#pragma once

#include <optional>
#include <string>

#include "app/Controllers/Base/QVPlaceholderViewController.h"
#include "platform/foundation/CGGeometry.h"

// A show's page, opened from a tile (zooming from its frame) or by a link (then playing the
// linked video once loaded). For now a placeholder naming the show.
class QVShowViewController : public QVPlaceholderViewController {
  public:
    QVShowViewController(std::string showId, std::optional<std::string> title,
                         CGRect startingFrameForCellOverlay);
    QVShowViewController(std::string showId, std::optional<std::string> title,
                         std::optional<std::string> initialVideoId = std::nullopt);

    const std::string& showId() const { return showId_; }
    const std::optional<std::string>& showTitle() const { return showTitle_; }
    const std::optional<CGRect>& startingFrameForCellOverlay() const { return startingFrame_; }
    const std::optional<std::string>& initialVideoId() const { return initialVideoId_; }

  private:
    std::string showId_;
    std::optional<std::string> showTitle_;
    std::optional<CGRect> startingFrame_;
    std::optional<std::string> initialVideoId_;
};
