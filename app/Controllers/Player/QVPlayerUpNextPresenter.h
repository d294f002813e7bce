#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerUpNextHost.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextController.h"

class UIView;

// The player's side of up next: it loads the recommendations once, slides the panel in at the
// credits while the video shrinks to the top left, sends the next-up analytics once, and asks
// the host for the chosen video.
class QVPlayerUpNextPresenter : public QVVideoPlayerUpNextDelegate,
                                public std::enable_shared_from_this<QVPlayerUpNextPresenter> {
  public:
    static constexpr double kAnimationDuration = 0.3;

    explicit QVPlayerUpNextPresenter(std::weak_ptr<QVPlayerUpNextHost> player)
        : player_(std::move(player)) {}

    static double upNextScale();
    static double videoScale();

    const std::shared_ptr<QVVideoPlayerUpNextController>& upNextController() const {
        return upNextController_;
    }
    bool isNextUpVisible() const { return isNextUpVisible_; }
    bool hasShownUpNextDisplay() const { return hasShownUpNextDisplay_; }

    void requestVideoRecommendations();
    void setUpNextVisible(bool visible, bool animated = true);
    // At every layout pass of the player: the container's width follows the player's, and the
    // views take their places for the current visibility again.
    void layout();

    // QVVideoPlayerUpNextDelegate
    void upNextControllerDidSelectVideoWithRequest(
        QVVideoPlayerUpNextController&, const std::shared_ptr<QVVideoRequest>& request) override;
    void upNextControllerDidAdvanceToCreditsCuePoint(QVVideoPlayerUpNextController&) override;
    void upNextControllerDidLeaveCreditsCuePoint(QVVideoPlayerUpNextController&) override;

  private:
    std::weak_ptr<QVPlayerUpNextHost> player_;
    std::shared_ptr<QVVideoPlayerUpNextController> upNextController_;
    bool isNextUpVisible_ = false;
    bool hasShownUpNextDisplay_ = false;

    static void _applyTransformForView(UIView& view, bool showing, CGFloat screenHeight);
};
