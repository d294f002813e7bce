/*
 * Builds the notification prompt's views in code: a screen-sized root and a fitting card holding
 * the picture, the description and the OK button stacked vertically. The card's height is computed
 * from its content through heightForWidth. Its vertical centre is tied to the root's by a
 * constraint that the controller animates. When the loading owner is the prompt controller, the
 * outlets and the button action are wired to it, and the root is the single object returned.
 */
#include "app/Controllers/Dashboard/QVNotificationAlertViewControllerNib.h"

#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVFittingCardView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

namespace {

// Used both as the side inset of the label and button and as the gap under the button in the
// height sum.
constexpr CGFloat margin = QVFittingCardView::margin;
// The picture and button heights feed both the constraints and heightForWidth, so the computed
// card height matches the layout.
constexpr CGFloat imageHeight = 120;
constexpr CGFloat buttonHeight = 44;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVNotificationAlertViewControllerNib(UINibLoading& loading) {
    auto root = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto card = QVFittingCardView::makeInNib(loading, "innerView");
    auto image = loading.make<UIImageView>();
    image->accessibilityIdentifier = "notificationImageView";
    image->setImage(UIImage::imageNamed("img_notifications"));
    image->contentMode = UIViewContentMode::ScaleAspectFit;
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "descriptionLabel";
    label->numberOfLines = 0;
    auto ok = loading.make<UIButton>();
    ok->accessibilityIdentifier = "okButton";

    QVNibLayout(
        *card, {{"image", image}, {"label", label}, {"ok", ok}}, {{"margin", margin}},
        {"V:|-(28)-[image]", "H:|-(margin)-[label]-(margin)-|", "H:|-(margin)-[ok]-(margin)-|"});
    QVNibPin(*card, image, NSLayoutAttribute::CenterX);
    // Kept as an outlet so that small phones can narrow the picture to 220.
    const auto imageWidth = QVNibSize(image, NSLayoutAttribute::Width, 260);
    const auto labelTop =
        QVNibRelation(label, NSLayoutAttribute::Top, image, NSLayoutAttribute::Bottom, 16);
    // A zero placeholder height that heightForWidth hands to fitLabel, together with the card's
    // width.
    const auto labelHeight = QVNibSize(label, NSLayoutAttribute::Height, 0);
    const auto okTop =
        QVNibRelation(ok, NSLayoutAttribute::Top, label, NSLayoutAttribute::Bottom, 24);
    card->addConstraints({imageWidth, QVNibSize(image, NSLayoutAttribute::Height, imageHeight),
                          labelTop, labelHeight, okTop,
                          QVNibSize(ok, NSLayoutAttribute::Height, buttonHeight)});
    // As tall as what it holds; the description's height follows its text at the card's width.
    card->heightForWidth = [weakLabel = std::weak_ptr<UILabel>(label),
                            weakHeight = std::weak_ptr<NSLayoutConstraint>(labelHeight),
                            weakLabelTop = std::weak_ptr<NSLayoutConstraint>(labelTop),
                            weakOkTop = std::weak_ptr<NSLayoutConstraint>(okTop)](CGFloat width) {
        const auto message = weakLabel.lock();
        const auto height = weakHeight.lock();
        const auto labelSpacing = weakLabelTop.lock();
        const auto okSpacing = weakOkTop.lock();
        // If any piece is gone, the card reports no intrinsic height rather than a partial sum.
        if (!message || !height || !labelSpacing || !okSpacing) {
            return CGFloat{UIViewNoIntrinsicMetric};
        }
        // Sums from top to bottom: 28 above the picture, the picture, the label gap, the fitted
        // text, the button gap, the button and a bottom margin. The gaps are read from the live
        // constraints, so the small-phone values 6 and 12 count. For example, 60 points of text
        // with the default gaps gives 28+120+16+60+24+44+margin.
        return 28 + imageHeight + labelSpacing->constant() +
               QVFittingCardView::fitLabel(*message, *height, width) + okSpacing->constant() +
               buttonHeight + margin;
    };

    card->placeInCentreOf(*root);
    // The card's centre sits this far below the screen's.
    const auto centreY = NSLayoutConstraint::constraintWithItem(card, NSLayoutAttribute::CenterY,
                                                                NSLayoutRelation::Equal, root,
                                                                NSLayoutAttribute::CenterY, 1, 0);
    // Starts at 0; the controller moves it down a screen height on load and back to 0 once the
    // prompt appears.
    root->addConstraint(centreY);

    // The outlets are weak references, so the controller's setConstant calls quietly skip any that
    // no longer exist.
    if (const auto owner = loading.owner<QVNotificationAlertViewController>()) {
        owner->innerView = card;
        owner->notificationImageView = image;
        owner->descriptionLabel = label;
        owner->okButton = ok;
        owner->innerViewCenterYConstraint = centreY;
        owner->notificationImageViewWidthConstraint = imageWidth;
        owner->descriptionLabelTopConstraint = labelTop;
        owner->okButtonTopConstraint = okTop;
        ok->addTarget(owner, &QVNotificationAlertViewController::okButtonTapped,
                      UIControlEventTouchUpInside);
    }
    return {root};
}
