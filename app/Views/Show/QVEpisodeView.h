#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"

class NSLayoutConstraint;
class QVPlaceHolderImageView;
class QVVideoObject;
class UIButton;
class UILabel;

enum class QVEpisodeViewDisplayStyle : unsigned {
    // Episode cells: overlay, progress bar and play-state image by the played state.
    Cell = 0,
    // The details sheet: the image only, darkened when the video is watched.
    Details = 1,
};

// An episode's tile: its image with the played state over it. Pads use the "~ipad" nib.
class QVEpisodeView : public QVBaseView {
  public:
    // The phone bar spans the image less this.
    static constexpr CGFloat kPhoneProgressInset = 6 + 44;

    using QVBaseView::QVBaseView;

    std::string nibName() const override;
    void didEmbedView(UIView& view) override;

    void setupWithVideo(std::shared_ptr<QVVideoObject> video,
                        const std::optional<std::string>& showTitle,
                        QVEpisodeViewDisplayStyle style);
    // CGSizeZero: the image view's own size.
    void updateDisplayedStateWithImageSize(CGSize size);
    void cleanUpDisplayState();

    std::weak_ptr<QVPlaceHolderImageView> episodeImageView;
    std::weak_ptr<UIView> episodeImageBackgroundView;
    std::weak_ptr<UIButton> playEpisodeButton;
    std::weak_ptr<UIView> watchedEpisodeProgressContainerView;
    std::weak_ptr<UIView> watchedEpisodeProgressOuterView;
    std::weak_ptr<UIView> watchedEpisodeProgressInnerView;
    std::weak_ptr<NSLayoutConstraint> watchedProgressInnerViewTrailingConstraint;
    std::weak_ptr<UIView> titleContainerView;
    std::weak_ptr<UILabel> showTitleLabel;
    std::weak_ptr<UIView> episodeOverlayView;

    std::shared_ptr<QVVideoObject> video;
    QVEpisodeViewDisplayStyle displayStyle = QVEpisodeViewDisplayStyle::Cell;

  private:
    void _showCompletedState();
};

// The inset that leaves `fraction` (held to 0...1) of a bar `width` wide filled.
CGFloat QVProgressTrailingInset(CGFloat width, double fraction);
