#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"

#include "shared/Models/QVLiveBroadcast.h"

QVLiveStreamPlayerViewController::QVLiveStreamPlayerViewController(
    std::shared_ptr<QVLiveBroadcast> liveBroadcast)
    : QVPlaceholderViewController(
          "Live player", liveBroadcast && liveBroadcast->title ? *liveBroadcast->title : ""),
      liveBroadcast_(std::move(liveBroadcast)) {}
