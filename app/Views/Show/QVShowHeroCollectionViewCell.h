#pragma once

#include <memory>

#include "app/DataSources/QVVideoSelection.h"
#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVPlaceHolderImageView;
class QVShow;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

// The top of a show page: the show's hero art, its name and synopsis over a dark panel, and a
// button that plays the episode the show promotes.
class QVShowHeroCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    // Room the rest of the cell keeps beside the synopsis.
    static constexpr CGFloat kRoomBesideSynopsis = 220;
    static constexpr CGFloat kSynopsisBottomSpacing = 20;
    // The details panel's room above the synopsis: the name with its spacing.
    static constexpr CGFloat kPanelNameRoom = 12 + 30 + 8;

    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void setupWithShow(std::shared_ptr<QVShow> show, QVVideoCallback tapAction);
    void didFinishLayingOutCell() override;
    void watchLatestEpisodeTapped();

    std::weak_ptr<QVPlaceHolderImageView> imageView;
    std::weak_ptr<UIView> showDetailsContainer;
    std::weak_ptr<UILabel> showNameLabel;
    std::weak_ptr<UILabel> showSynopsisLabel;
    std::weak_ptr<UIView> playShowView;
    std::weak_ptr<UIButton> playShowButton;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIScrollView> scrollView;
    std::weak_ptr<UIImageView> shaderImageView;
    std::weak_ptr<NSLayoutConstraint> titleLeadingConstraint;
    std::weak_ptr<NSLayoutConstraint> titleTrailingConstraint;
    std::weak_ptr<NSLayoutConstraint> scrollViewHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> scrollViewBottomConstraint;
    // The panel's height: its texts with their spacing.
    std::weak_ptr<NSLayoutConstraint> showDetailsHeightConstraint;

    std::shared_ptr<QVShow> show;
    QVVideoCallback tapAction;
};
