#pragma once

#include <memory>

#include "platform/foundation/Cancellation.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/NSKeyValueObserving.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

// The system's full-screen player: its player's video fills the view, with the system's own
// error message ("playerErrorLabel") when the item fails. Its controls ("playbackControlsView":
// a Done button, "doneButton", which dismisses the player, and "playPauseButton") show as the
// player appears and at a tap on the video, and fade 3 s later while the video plays; paused or
// failed, they stay. A tap while they show hides them.
class AVPlayerViewController : public UIViewController {
  public:
    static constexpr double kControlsFadeDelay = 3;
    static constexpr double kControlsFadeDuration = 0.3;

    AVPlayerViewController();
    ~AVPlayerViewController() override;

    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<AVPlayer> player);
    bool showsPlaybackControls = true;

    bool isShowingError() const { return errorLabel_ && !errorLabel_->isHidden(); }
    // Whether the controls show or are fading in (false while they fade out).
    bool areControlsShown() const { return controlsShown_; }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // Light on the black around the video, as the system's player draws it.
    UIStatusBarStyle preferredStatusBarStyle() const override {
        return UIStatusBarStyle::LightContent;
    }

  private:
    std::shared_ptr<AVPlayer> player_;
    std::shared_ptr<AVPlayerLayer> playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(nullptr);
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIView> controls_;
    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<UIButton> playPauseButton_;
    NSKeyValueObservation itemStatus_;
    NSKeyValueObservation playerRate_;
    Cancellation controlsFade_;
    bool controlsShown_ = false;

    void _done();
    void _playPause();
    void _videoTapped();
    void _observePlayer();
    void _playbackDidChange();
    void _setControlsShown(bool shown);
    // Fades the controls out 3 s from now while the video plays; otherwise they stay.
    void _scheduleControlsFade();
    bool _isPlaying() const;
};
