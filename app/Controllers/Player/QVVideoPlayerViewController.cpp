#include "app/Controllers/Player/QVVideoPlayerViewController.h"

#include "shared/Models/QVVideoObject.h"

QVVideoPlayerViewController::QVVideoPlayerViewController(std::shared_ptr<QVVideoObject> video,
                                                         std::function<void()> playerClosedBlock)
    : QVPlaceholderViewController("Player", video && video->name ? *video->name : ""),
      video_(std::move(video)),
      playerClosedBlock_(std::move(playerClosedBlock)) {}

void QVVideoPlayerViewController::close() {
    QVPlaceholderViewController::close();
    if (playerClosedBlock_) {
        playerClosedBlock_();
    }
}
