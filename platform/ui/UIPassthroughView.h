#pragma once

#include "platform/ui/UIView.h"

// A view whose own area takes no touches: only its subviews do, and a touch anywhere else
// reaches the views beneath it (an overlay of controls over a video).
class UIPassthroughView : public UIView {
  public:
    using UIView::UIView;

    std::shared_ptr<UIView> hitTest(CGPoint point) override;
};
