#pragma once

#include <memory>

#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/NSKeyValueObserving.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

// The system's full-screen player: its player's video fills the view, with a Done button
// ("doneButton", which dismisses the player) and the system's own error message
// ("playerErrorLabel") when the item fails.
class AVPlayerViewController : public UIViewController {
  public:
    AVPlayerViewController();
    ~AVPlayerViewController() override;

    const std::shared_ptr<AVPlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<AVPlayer> player);
    bool showsPlaybackControls = true;

    bool isShowingError() const { return errorLabel_ && !errorLabel_->isHidden(); }
    const std::shared_ptr<AVPlayerLayer>& playerLayer() const { return playerLayer_; }

    void loadView() override;

  private:
    std::shared_ptr<AVPlayer> player_;
    std::shared_ptr<AVPlayerLayer> playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(nullptr);
    std::shared_ptr<UILabel> errorLabel_;
    std::shared_ptr<UIButton> doneButton_;
    NSKeyValueObservation itemStatus_;

    void _done();
    void _observeStatus();
};
