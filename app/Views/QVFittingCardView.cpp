/*
 * Makes, places and sizes the dark card. makeInNib creates a card already styled. placeInCentreOf
 * gives the card a fixed width and centres it across a root view. fitLabel sets a label's height
 * constraint to what the text needs at the card's width less both margins.
 */
#include "app/Views/QVFittingCardView.h"

#include <algorithm>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

std::shared_ptr<QVFittingCardView> QVFittingCardView::makeInNib(UINibLoading& loading,
                                                                const std::string& identifier) {
    auto card = loading.make<QVFittingCardView>();
    card->accessibilityIdentifier = identifier;
    card->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
    card->layer()->cornerRadius = 12;
    card->setClipsToBounds(true);
    return card;
}

void QVFittingCardView::placeInCentreOf(UIView& root) {
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // Phones take the screen width less 24 points on each side, capped at 340. A 320-point screen
    // gives 272 and a 414-point one gives 340. Pads always take 420.
    const CGFloat width = isPad() ? 420 : std::min<CGFloat>(screenWidth - 2 * margin, 340);
    const auto self = sharedAs<UIView>();
    QVNibLayout(root, {{"card", self}}, {{"width", width}}, {"H:[card(width)]"});
    QVNibPin(root, self, NSLayoutAttribute::CenterX);
}

CGFloat QVFittingCardView::fitLabel(const UILabel& label, NSLayoutConstraint& height,
                                    CGFloat width) {
    // A height of zero leaves the text free to grow downward, so the answer is its full height at
    // that width; a 340-point card lays text out across 292. The constant is read back and
    // returned.
    height.setConstant(label.sizeThatFits({width - 2 * margin, 0}).height);
    return height.constant();
}
