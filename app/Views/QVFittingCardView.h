#pragma once

#include <functional>

#include "platform/ui/UIView.h"

// A card in a nib whose height follows what it holds at the width it is given: the layout
// places its width first, then asks `heightForWidth`.
class QVFittingCardView : public UIView {
  public:
    using UIView::UIView;

    std::function<CGFloat(CGFloat width)> heightForWidth;

    CGSize intrinsicContentSize() const override {
        return {UIViewNoIntrinsicMetric,
                heightForWidth ? heightForWidth(bounds().size.width) : UIViewNoIntrinsicMetric};
    }
};
