#include "app/Controllers/Show/QVShowViewController.h"

QVShowViewController::QVShowViewController(std::string showId, std::optional<std::string> title,
                                           CGRect startingFrameForCellOverlay)
    : QVPlaceholderViewController("Show", title.value_or(showId)),
      showId_(std::move(showId)),
      showTitle_(std::move(title)),
      startingFrame_(startingFrameForCellOverlay) {}

QVShowViewController::QVShowViewController(std::string showId, std::optional<std::string> title,
                                           std::optional<std::string> initialVideoId)
    : QVPlaceholderViewController("Show", showId + (initialVideoId ? " " + *initialVideoId : "")),
      showId_(std::move(showId)),
      showTitle_(std::move(title)),
      initialVideoId_(std::move(initialVideoId)) {}
