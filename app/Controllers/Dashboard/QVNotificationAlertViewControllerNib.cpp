#include "app/Controllers/Dashboard/QVNotificationAlertViewControllerNib.h"

#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVFittingCardView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"

namespace {

constexpr CGFloat margin = QVFittingCardView::margin;
constexpr CGFloat imageHeight = 120;
constexpr CGFloat buttonHeight = 44;

std::shared_ptr<NSLayoutConstraint> below(const std::shared_ptr<UIView>& view,
                                          const std::shared_ptr<UIView>& above, CGFloat spacing) {
    return NSLayoutConstraint::constraintWithItem(view, NSLayoutAttribute::Top,
                                                  NSLayoutRelation::Equal, above,
                                                  NSLayoutAttribute::Bottom, 1, spacing);
}

std::shared_ptr<NSLayoutConstraint> fixed(const std::shared_ptr<UIView>& view,
                                          NSLayoutAttribute attribute, CGFloat constant) {
    return NSLayoutConstraint::constraintWithItem(view, attribute, NSLayoutRelation::Equal, nullptr,
                                                  NSLayoutAttribute::NotAnAttribute, 1, constant);
}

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
    QVNibCentre(*card, image, NSLayoutAttribute::CenterX);
    const auto imageWidth = fixed(image, NSLayoutAttribute::Width, 260);
    const auto labelTop = below(label, image, 16);
    const auto labelHeight = fixed(label, NSLayoutAttribute::Height, 0);
    const auto okTop = below(ok, label, 24);
    card->addConstraints({imageWidth, fixed(image, NSLayoutAttribute::Height, imageHeight),
                          labelTop, labelHeight, okTop,
                          fixed(ok, NSLayoutAttribute::Height, buttonHeight)});
    // As tall as what it holds; the description's height follows its text at the card's width.
    card->heightForWidth = [weakLabel = std::weak_ptr<UILabel>(label),
                            weakHeight = std::weak_ptr<NSLayoutConstraint>(labelHeight),
                            weakLabelTop = std::weak_ptr<NSLayoutConstraint>(labelTop),
                            weakOkTop = std::weak_ptr<NSLayoutConstraint>(okTop)](CGFloat width) {
        const auto message = weakLabel.lock();
        const auto height = weakHeight.lock();
        const auto labelSpacing = weakLabelTop.lock();
        const auto okSpacing = weakOkTop.lock();
        if (!message || !height || !labelSpacing || !okSpacing) {
            return CGFloat{UIViewNoIntrinsicMetric};
        }
        return 28 + imageHeight + labelSpacing->constant() +
               QVFittingCardView::fitLabel(*message, *height, width) + okSpacing->constant() +
               buttonHeight + margin;
    };

    card->placeInCentreOf(*root);
    // The card's centre sits this far below the screen's.
    const auto centreY = NSLayoutConstraint::constraintWithItem(card, NSLayoutAttribute::CenterY,
                                                                NSLayoutRelation::Equal, root,
                                                                NSLayoutAttribute::CenterY, 1, 0);
    root->addConstraint(centreY);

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
