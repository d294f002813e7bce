#pragma once

#include <memory>

#include "app/Controllers/Base/QVPlaceholderViewController.h"

class QVLiveBroadcast;

// Plays a channel's live stream. For now a placeholder.
class QVLiveStreamPlayerViewController : public QVPlaceholderViewController {
  public:
    explicit QVLiveStreamPlayerViewController(std::shared_ptr<QVLiveBroadcast> liveBroadcast);

    const std::shared_ptr<QVLiveBroadcast>& liveBroadcast() const { return liveBroadcast_; }

  private:
    std::shared_ptr<QVLiveBroadcast> liveBroadcast_;
};
