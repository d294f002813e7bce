#pragma once

#include <functional>
#include <memory>

#include "app/Controllers/Base/QVPlaceholderViewController.h"

class QVVideoObject;

// Plays a video full screen; `playerClosedBlock` runs when it closes. For now a placeholder.
class QVVideoPlayerViewController : public QVPlaceholderViewController {
  public:
    QVVideoPlayerViewController(std::shared_ptr<QVVideoObject> video,
                                std::function<void()> playerClosedBlock);

    // Closes, then tells whoever opened the player.
    void close() override;

    const std::shared_ptr<QVVideoObject>& video() const { return video_; }

  private:
    std::shared_ptr<QVVideoObject> video_;
    std::function<void()> playerClosedBlock_;
};
