#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVBaseCollectionViewCell.h"

class QVLiveView;

// The phone's live-now row: a live banner filling the cell.
class QVLiveCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void setupWithTitle(const std::optional<std::string>& title,
                        const std::optional<std::string>& channelName);

    std::weak_ptr<QVLiveView> liveView;
};
