/*
 * Builds the QVLoadingView nib: a 320 by 480 content view that resizes with its superview. It
 * holds a divider, a wrapping message label, a hidden icon, a hidden pulse, a clear tap area and
 * the banner. Visual formats size and stretch them, with a margin of 24 and a box of 80. Centre
 * pins and two centre-based constraints place the middle group, and two subviews are raised to the
 * front. The owner's outlets get each subview and the pulse's top constraint, which QVLoadingView
 * moves to make room for text.
 */
#include "app/Views/QVLoadingViewNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVLoadingViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 480)));
    content->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "errorMessageLabel";
    // Zero lines lets the message wrap over as many lines as it needs inside the 80-point box.
    label->numberOfLines = 0;
    auto icon = loading.make<UIImageView>();
    icon->accessibilityIdentifier = "iconView";
    icon->setHidden(true);
    auto pulse = QVBaseView::makeInNib<QVLoadingAnimationView>(loading);
    pulse->accessibilityIdentifier = "loadingAnimationView";
    pulse->setHidden(true);
    auto retry = loading.make<UIView>();
    retry->accessibilityIdentifier = "retryTappableView";
    retry->setBackgroundColor(UIColor::clearColor());
    auto banner = QVBaseView::makeInNib<QVDismissableAlertView>(loading);
    banner->accessibilityIdentifier = "noInternetBanner";

    // With these metrics the label is the overlay's width less 48, which is 272 on the 320-point
    // nib, and 80 tall. The pulse is 80 square, the icon 44 square, the tap area fills the
    // overlay, and the banner is 44 tall across the top.
    QVNibLayout(
        *content,
        {{"divider", divider},
         {"label", label},
         {"icon", icon},
         {"pulse", pulse},
         {"retry", retry},
         {"banner", banner}},
        {{"margin", 24}, {"box", 80}},
        {"H:|[divider]|", "V:|[divider(1)]", "H:|-(margin)-[label]-(margin)-|", "V:[label(box)]",
         "H:[icon(44)]", "V:[icon(44)]", "H:[pulse(box)]", "V:[pulse(box)]", "H:|[retry]|",
         "V:|[retry]|", "H:|[banner]|", "V:|[banner(44)]"});
    // Front to back: the banner, the tap area, then what it covers.
    content->bringSubviewToFront(retry.get());
    // The banner goes last, so it ends in front of the tap area. The tap area lies over the label,
    // icon and pulse, so its retry recognizer receives taps on them.
    content->bringSubviewToFront(banner.get());
    // The message box hangs from the middle; the pulse covers it until text needs room, and the
    // icon sits just above it. Placed against the overlay, not each other, so nothing pulls back.
    QVNibPin(*content, label, NSLayoutAttribute::CenterY, 40);
    QVNibPin(*content, label, NSLayoutAttribute::CenterX);
    QVNibPin(*content, icon, NSLayoutAttribute::CenterX);
    QVNibPin(*content, pulse, NSLayoutAttribute::CenterX);
    // With constant 0, the pulse's top is at the overlay's centre. The label, 80 tall and centred
    // 40 below the middle, spans from the centre to 80 below it, so an 80-point pulse covers it
    // exactly.
    const auto pulseTop = NSLayoutConstraint::constraintWithItem(pulse, NSLayoutAttribute::Top,
                                                                 NSLayoutRelation::Equal, content,
                                                                 NSLayoutAttribute::CenterY, 1, 0);
    content->addConstraint(pulseTop);
    // The icon's bottom sits 8 below the centre. At 44 tall it spans from 36 above the centre to 8
    // below, overlapping the top of the message box by 8.
    content->addConstraint(NSLayoutConstraint::constraintWithItem(
        icon, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal, content,
        NSLayoutAttribute::CenterY, 1, 8));

    // Without a QVLoadingView owner, the views are still built and laid out, but no outlet is set.
    if (const auto owner = loading.owner<QVLoadingView>()) {
        owner->dividerView = divider;
        owner->errorMessageLabel = label;
        owner->iconView = icon;
        owner->loadingAnimationView = pulse;
        owner->retryTappableView = retry;
        owner->noInternetAlertView = banner;
        owner->loadingAnimationViewTopConstraint = pulseTop;
    }
    return {content};
}
