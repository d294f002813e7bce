#pragma once

#include <memory>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayerViewController.h"

class QVLiveBroadcast;

// Plays a channel's live broadcast in the system's full-screen player, in landscape. The stream
// coming to its end closes it; a stream that fails shows the system player's own message.
class QVLiveStreamPlayerViewController : public AVPlayerViewController {
  public:
    // `liveBroadcast` has a live-stream rendition with an HLS address (the callers check).
    explicit QVLiveStreamPlayerViewController(std::shared_ptr<QVLiveBroadcast> liveBroadcast);

    const std::shared_ptr<QVLiveBroadcast>& liveBroadcast() const { return liveBroadcast_; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }

  private:
    std::shared_ptr<QVLiveBroadcast> liveBroadcast_;
    // Held by the controller, so it ends when the controller goes.
    NSNotificationCenter::Observation itemEnd_;

    void _sendPlayAnalytics();
};
