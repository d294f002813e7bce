/*
 * Declares the extras cell. Its nib factory fills the weak view outlets, awakeFromNib styles them,
 * and setupWithVideo fills them for each clip, keeping the clip and the callback for a tap on the
 * texts.
 */
#pragma once

#include <memory>
#include <string>

#include "app/DataSources/QVVideoSelection.h"
#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVPlaceHolderImageView;
class QVVideoObject;
class UIButton;
class UILabel;

// An extra (clip) of the extras strip: its tile with the played state, its titles and length.
class QVShowExtraCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void setupWithVideo(std::shared_ptr<QVVideoObject> extra, const std::string& showTitle,
                        QVVideoCallback moreInformationCallback);
    void viewMoreInformation();

    std::weak_ptr<QVPlaceHolderImageView> extraImageView;
    std::weak_ptr<UIButton> playButton;
    std::weak_ptr<UIView> titleContainerView;
    std::weak_ptr<UILabel> showTitleLabel;
    std::weak_ptr<UIView> episodeOverlayView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> timeLabel;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> moreInfomationTouchView;
    std::weak_ptr<UIView> watchedProgressOuterContainer;
    std::weak_ptr<UIView> watchedProgressInnerView;
    // The bar's filled width is the outer container's width less this constant.
    std::weak_ptr<NSLayoutConstraint> watchedProgressTrailingConstraint;

    std::shared_ptr<QVVideoObject> video;
    // May be empty, in which case a tap does nothing.
    QVVideoCallback callback;
};
