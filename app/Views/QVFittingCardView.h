#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

// A dark rounded card in a nib (the alert's and the prompts'), whose height follows what it
// holds at the width it is given: the layout places its width first, then asks `heightForWidth`.
class QVFittingCardView : public UIView {
  public:
    using UIView::UIView;

    // The margin its content keeps from its sides.
    static constexpr CGFloat margin = 24;

    static std::shared_ptr<QVFittingCardView> makeInNib(UINibLoading& loading,
                                                        const std::string& identifier);
    // Adds the card to `root`, centred across it, as wide as the idiom's cards are.
    void placeInCentreOf(UIView& root);
    // Gives `label` the height its text takes across the card's `width` less the margins, and
    // answers it.
    static CGFloat fitLabel(const UILabel& label, NSLayoutConstraint& height, CGFloat width);

    std::function<CGFloat(CGFloat width)> heightForWidth;

    CGSize intrinsicContentSize() const override {
        return {UIViewNoIntrinsicMetric,
                heightForWidth ? heightForWidth(bounds().size.width) : UIViewNoIntrinsicMetric};
    }
};
