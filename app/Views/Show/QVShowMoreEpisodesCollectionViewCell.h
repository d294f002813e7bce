#pragma once

#include <memory>
#include <vector>

#include "app/Views/QVBaseCollectionViewCell.h"

class UILabel;

// The phone episode list's last row while more episodes are left: tapping it shows more.
class QVShowMoreEpisodesCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;

    std::vector<std::shared_ptr<UIView>> dividerViews;
    std::weak_ptr<UILabel> moreEpisodesLabel;
};
