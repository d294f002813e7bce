/*
 * Lays out the alert in code: a fitting card centred on a full-screen root, holding a multi-line
 * label over two full-width buttons. The label's height is a constraint that starts at zero and is
 * set by QVFittingCardView::fitLabel when the card asks heightForWidth. The card's height adds
 * fixed margins, that label height, and the secondary button only while it is still in the card.
 * Outlets and button targets are set only when the owner is a QVAlertViewController.
 */
#include "app/Controllers/Base/QVAlertViewControllerNib.h"

#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVFittingCardView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

namespace {

constexpr CGFloat topMargin = 28;
// Shared with the card, so the side margins and the summed height use the same value.
constexpr CGFloat margin = QVFittingCardView::margin;
constexpr CGFloat buttonHeight = 44;
constexpr CGFloat buttonSpacing = 12;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVAlertViewControllerNib(UINibLoading& loading) {
    auto root = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto card = QVFittingCardView::makeInNib(loading, "alertCard");
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "descriptionLabel";
    label->numberOfLines = 0;
    auto primary = loading.make<UIButton>();
    primary->accessibilityIdentifier = "primaryButton";
    auto secondary = loading.make<UIButton>();
    secondary->accessibilityIdentifier = "secondaryButton";
    // The vertical chain has no bottom pin; the card's height comes from heightForWidth instead.
    QVNibLayout(*card, {{"label", label}, {"primary", primary}, {"secondary", secondary}},
                {{"top", topMargin},
                 {"margin", margin},
                 {"height", buttonHeight},
                 {"spacing", buttonSpacing}},
                {"H:|-(margin)-[label]-(margin)-|", "H:|-(margin)-[primary]-(margin)-|",
                 "H:|-(margin)-[secondary]-(margin)-|",
                 "V:|-(top)-[label]-(margin)-[primary(height)]-(spacing)-[secondary(height)]"});
    // A fixed height with no second item, starting at 0 until fitLabel sets it.
    const auto labelHeight = NSLayoutConstraint::constraintWithItem(
        label, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 0);
    card->addConstraint(labelHeight);
    // As tall as the message and the buttons it still has; the message's height follows its
    // text at the card's width.
    card->heightForWidth = [weakLabel = std::weak_ptr<UILabel>(label),
                            weakSecondary = std::weak_ptr<UIButton>(secondary),
                            weakHeight = std::weak_ptr<NSLayoutConstraint>(labelHeight),
                            card = card.get()](CGFloat width) {
        // Example: a message fitting at 60 with the secondary button kept gives 28 + 60 + 44 + 12
        // + 44 plus two margins, which is 188 plus two margins.
        CGFloat height = topMargin + margin + buttonHeight + margin;
        const auto message = weakLabel.lock();
        const auto messageHeight = weakHeight.lock();
        if (message && messageHeight) {
            height += QVFittingCardView::fitLabel(*message, *messageHeight, width);
        }
        // Once viewDidLoad removes the secondary button its superview is no longer the card, so
        // its spacing and height drop out.
        if (const auto button = weakSecondary.lock(); button && button->superview() == card) {
            height += buttonSpacing + buttonHeight;
        }
        return height;
    };
    // The card is centred on the root here, and vertically centred by the pin on the next line.
    card->placeInCentreOf(*root);
    QVNibPin(*root, card, NSLayoutAttribute::CenterY);
    if (const auto owner = loading.owner<QVAlertViewController>()) {
        owner->descriptionLabel = label;
        owner->primaryButton = primary;
        owner->secondaryButton = secondary;
        primary->addTarget(owner, &QVAlertViewController::didClickPrimaryButton,
                           UIControlEventTouchUpInside);
        secondary->addTarget(owner, &QVAlertViewController::didClickSecondaryButton,
                             UIControlEventTouchUpInside);
    }
    return {root};
}
