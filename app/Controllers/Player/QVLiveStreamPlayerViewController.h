#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVLiveBroadcast.h"

// The live player of one broadcast's channel stream. For now it names what is playing (the
// channel and the broadcast) and closes with its close button; playback comes with the player.
class QVLiveStreamPlayerViewController : public QVBaseViewController {
  public:
    explicit QVLiveStreamPlayerViewController(std::shared_ptr<QVLiveBroadcast> liveBroadcast);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void close();

    const std::shared_ptr<QVLiveBroadcast>& liveBroadcast() const { return liveBroadcast_; }

    std::weak_ptr<UIButton> closeButton;
    std::weak_ptr<UILabel> titleLabel;

  private:
    std::shared_ptr<QVLiveBroadcast> liveBroadcast_;
};
