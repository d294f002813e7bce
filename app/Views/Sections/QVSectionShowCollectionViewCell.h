#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"

class QVPlaceHolderImageView;
class QVShow;
class UILabel;

// One show tile: the show's tile image, and its overlay title on a dark band when it has one.
class QVSectionShowCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void setupWithShow(const std::shared_ptr<QVShow>& show);

    std::weak_ptr<QVPlaceHolderImageView> imageView;
    std::weak_ptr<UIView> labelContainerView;
    std::weak_ptr<UILabel> titleLabel;
};
