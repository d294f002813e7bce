#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVPlaceHolderImageView;
class QVShow;
class UILabel;

// The dashboard's hero: the show's hero art across the screen, its overlay title on a band at
// the bottom. The art is asked for once the cell is laid out, at its final size.
class QVDashboardHeroCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    static constexpr CGFloat kTitleHeight = 30;

    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void setupWithShow(const std::shared_ptr<QVShow>& show);
    void didFinishLayingOutCell() override;

    std::weak_ptr<QVPlaceHolderImageView> imageView;
    std::weak_ptr<UIView> showNameContainer;
    std::weak_ptr<UILabel> showName;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<NSLayoutConstraint> titleLeadingConstraint;
    std::weak_ptr<NSLayoutConstraint> titleTopConstraint;
    std::weak_ptr<NSLayoutConstraint> titleBottomConstraint;
    // The band's height: the title's with its spacings above and below.
    std::weak_ptr<NSLayoutConstraint> showNameContainerHeightConstraint;
    std::shared_ptr<QVShow> show;
};
