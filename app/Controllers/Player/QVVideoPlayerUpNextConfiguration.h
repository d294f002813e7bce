#pragma once

#include <memory>
#include <vector>

#include "shared/Models/QVVideoObject.h"

class UIView;
class QVVideoPlayerUpNextDelegate;

// What the up-next panel shows and whom it tells.
struct QVVideoPlayerUpNextConfiguration {
    // The player's container; the panel fills it.
    std::weak_ptr<UIView> containerView;
    // Its duration and credits cue point drive the countdown.
    std::shared_ptr<QVVideoObject> currentVideo;
    std::shared_ptr<QVVideoObject> nextVideo;
    std::vector<std::shared_ptr<QVVideoObject>> recommendedVideos;
    std::weak_ptr<QVVideoPlayerUpNextDelegate> delegate;
};
