#pragma once

#include <memory>

#include "platform/ui/UIView.h"

// Hosts the stream's picture: keeps the system player's layer on its bounds at every layout.
class QVPlayerVideoView : public UIView {
  public:
    using UIView::UIView;

    std::weak_ptr<CALayer> playerLayer;

    void layoutSubviews() override;
};
