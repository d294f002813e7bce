#pragma once

#include "platform/ui/UIView.h"

// The up-next countdown: a white ring, full when the credits begin, that empties from the top
// clockwise as the video runs to its end.
class QVUpNextCountdownView : public UIView {
  public:
    static constexpr CGFloat kBorderThickness = 2.5;

    using UIView::UIView;

    // 0 (full ring) to 1 (empty); values outside are held at the ends.
    double percentage() const { return percentage_; }
    void setPercentage(double percentage);

    void didBeginLoading();
    void didFinishLoading();

    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    double percentage_ = 0;
};
