#pragma once

#include "platform/ui/UIView.h"

// A view over the video that lets touches near its top and bottom edges through to the views
// beneath (the status bar's area and the controls' bar).
class QVPlayerOverlayView : public UIView {
  public:
    static constexpr CGFloat kPassThroughBand = 50;

    using UIView::UIView;

    bool pointInside(CGPoint point) const override;
};
