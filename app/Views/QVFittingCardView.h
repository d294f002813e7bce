#pragma once

#include <memory>
#include <string>

#include "app/Views/QVFittingView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"

// A dark rounded card in a nib (the alert's and the prompts'), as high as what it holds.
class QVFittingCardView : public QVFittingView {
  public:
    using QVFittingView::QVFittingView;

    // The margin its content keeps from its sides.
    static constexpr CGFloat margin = 24;

    static std::shared_ptr<QVFittingCardView> makeInNib(UINibLoading& loading,
                                                        const std::string& identifier);
    // Adds the card to `root`, centred across it, as wide as the idiom's cards are.
    void placeInCentreOf(UIView& root);
    // Gives `label` the height its text takes across the card's `width` less the margins, and
    // answers it.
    static CGFloat fitLabel(const UILabel& label, NSLayoutConstraint& height, CGFloat width);
};
