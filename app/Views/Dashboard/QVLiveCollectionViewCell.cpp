/*
 * Forwards the title and channel name to the banner view that the cell's nib stored in liveView.
 */
#include "app/Views/Dashboard/QVLiveCollectionViewCell.h"

#include "app/Views/Dashboard/QVLiveView.h"

void QVLiveCollectionViewCell::setupWithTitle(const std::optional<std::string>& title,
                                              const std::optional<std::string>& channelName) {
    liveView.lock()->setupWithTitle(title, channelName);
}
