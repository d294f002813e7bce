#pragma once

#include <functional>

#include "platform/ui/UIView.h"

// A view as high as what it holds at the width it is given: the layout places its width first,
// then asks `heightForWidth`, its intrinsic height.
class QVFittingView : public UIView {
  public:
    using UIView::UIView;

    std::function<CGFloat(CGFloat width)> heightForWidth;

    CGSize intrinsicContentSize() const override {
        return {UIViewNoIntrinsicMetric,
                heightForWidth ? heightForWidth(bounds().size.width) : UIViewNoIntrinsicMetric};
    }
};
