/*
 * Builds the launch screen's view tree in code. A content view in the launch background colour
 * holds the circle, the frames view, two image views of the same logo, the pulse, and the
 * try-again view with its label. Every subview is placed by pins to the content view and by
 * fixed-size constraints, and the logo's size is scaled on a pad. When the loading has a
 * QVLaunchViewController owner, the views and the constraints it later changes go to its outlets.
 * The content view is the only object returned.
 */
#include "app/Controllers/Splash/QVLaunchViewControllerNib.h"

#include "app/Controllers/Splash/QVLaunchViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImage.h"

namespace {

// The centred logo; half as large again on a pad's larger screen.
constexpr CGSize kLogoSize = {228, 45};
constexpr CGFloat kPadLogoScale = 1.5;
// The marker's fixed size and its top offset. Unlike the centred logo, these are not scaled on a
// pad.
constexpr CGFloat kHeaderLogoWidth = 182;
constexpr CGFloat kHeaderLogoHeight = 36;
constexpr CGFloat kHeaderLogoTop = 29;
// Both sides of the circle get this constant, so it starts square, and at 600 it is wider than the
// 375-point starting frame.
constexpr CGFloat kCircleDiameter = 600;
constexpr CGFloat kPulseSize = 80;
// The pulse's and the message's centres below the logo's lower edge.
constexpr CGFloat kPulseBelowLogo = 48;
// These are added to half the logo's height. On a phone that puts the pulse's centre 22.5 + 48 =
// 70.5 points and the message's 22.5 + 58 = 80.5 points from the screen centre; on a pad the
// message's offset is 33.75 + 58 = 91.75.
constexpr CGFloat kTryAgainBelowLogo = 58;
constexpr CGFloat kTryAgainHeight = 80;
constexpr CGFloat kTryAgainIndent = 24;

// The still logo and the header marker share this image and differ only by identifier. Aspect fit
// keeps the image's proportions when their size constraints change.
std::shared_ptr<UIImageView> logoView(UINibLoading& loading, const char* identifier) {
    auto logo = loading.make<UIImageView>(UIImage::imageNamed("img_logo"));
    logo->contentMode = UIViewContentMode::ScaleAspectFit;
    logo->accessibilityIdentifier = identifier;
    return logo;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVLaunchViewControllerNib(UINibLoading& loading) {
    // Decided once, when the nib is built: a phone gets 228 by 45 and a pad 342 by 67.5.
    const CGFloat logoScale = isPad() ? kPadLogoScale : 1;
    const CGFloat logoWidth = kLogoSize.width * logoScale;
    const CGFloat logoHeight = kLogoSize.height * logoScale;
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 375, 667)));
    content->setBackgroundColor(QVStyleHelper::launchScreenBackgroundColor());

    auto circle = loading.make<UIView>();
    circle->accessibilityIdentifier = "circleView";
    circle->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
    auto frames = loading.make<UIImageView>();
    frames->contentMode = UIViewContentMode::ScaleAspectFit;
    frames->accessibilityIdentifier = "logoAnimationImageView";
    auto logo = logoView(loading, "logoImageView");
    auto marker = logoView(loading, "blueLogoImageView");
    auto pulse = QVBaseView::makeInNib<QVLoadingAnimationView>(loading);
    pulse->accessibilityIdentifier = "loadingPulseView";
    auto tryAgain = loading.make<UIView>();
    tryAgain->accessibilityIdentifier = "tryAgainView";
    auto tryAgainLabel = loading.make<UILabel>();
    tryAgainLabel->accessibilityIdentifier = "tryAgainLabel";
    tryAgainLabel->numberOfLines = 0;

    QVNibLayout(*content,
                {{"circle", circle},
                 {"frames", frames},
                 {"logo", logo},
                 {"marker", marker},
                 {"pulse", pulse},
                 {"tryAgain", tryAgain}},
                {}, {});
    // The label fills the try-again view edge to edge. With no line limit, it wraps within the
    // 80-point height.
    QVNibLayout(*tryAgain, {{"label", tryAgainLabel}}, {}, {"H:|[label]|", "V:|[label]|"});

    using A = NSLayoutAttribute;
    QVNibPin(*content, circle, A::CenterX, 0);
    // The circle's top, width and height constraints are kept so they can go to the owner's
    // outlets.
    auto circleTop = QVNibPin(*content, circle, A::Top, 0);
    auto circleWidth =
        QVNibConstraint(*content, circle, A::Width, nullptr, A::NotAnAttribute, kCircleDiameter);
    auto circleHeight =
        QVNibConstraint(*content, circle, A::Height, nullptr, A::NotAnAttribute, kCircleDiameter);

    // The frames view and the still logo get the same centre and size, so one can replace the
    // other in place.
    QVNibPin(*content, frames, A::CenterX, 0);
    QVNibPin(*content, frames, A::CenterY, 0);
    QVNibConstraint(*content, frames, A::Width, nullptr, A::NotAnAttribute, logoWidth);
    QVNibConstraint(*content, frames, A::Height, nullptr, A::NotAnAttribute, logoHeight);

    auto logoX = QVNibPin(*content, logo, A::CenterX, 0);
    auto logoY = QVNibPin(*content, logo, A::CenterY, 0);
    auto logoWidthConstraint =
        QVNibConstraint(*content, logo, A::Width, nullptr, A::NotAnAttribute, logoWidth);
    auto logoHeightConstraint =
        QVNibConstraint(*content, logo, A::Height, nullptr, A::NotAnAttribute, logoHeight);

    // The marker is pinned to the leading edge and, with a 29-point constant, to the top. Its
    // leading constraint goes to the owner.
    auto markerLeading = QVNibPin(*content, marker, A::Leading, 0);
    QVNibPin(*content, marker, A::Top, kHeaderLogoTop);
    auto markerWidth =
        QVNibConstraint(*content, marker, A::Width, nullptr, A::NotAnAttribute, kHeaderLogoWidth);
    auto markerHeight =
        QVNibConstraint(*content, marker, A::Height, nullptr, A::NotAnAttribute, kHeaderLogoHeight);

    QVNibPin(*content, pulse, A::CenterX, 0);
    QVNibPin(*content, pulse, A::CenterY, logoHeight * 0.5 + kPulseBelowLogo);
    QVNibConstraint(*content, pulse, A::Width, nullptr, A::NotAnAttribute, kPulseSize);
    QVNibConstraint(*content, pulse, A::Height, nullptr, A::NotAnAttribute, kPulseSize);

    QVNibPin(*content, tryAgain, A::Leading, kTryAgainIndent);
    QVNibPin(*content, tryAgain, A::Trailing, -kTryAgainIndent);
    QVNibPin(*content, tryAgain, A::CenterY, logoHeight * 0.5 + kTryAgainBelowLogo);
    QVNibConstraint(*content, tryAgain, A::Height, nullptr, A::NotAnAttribute, kTryAgainHeight);

    // Without such an owner, the views are still built and returned; only the outlets are left
    // unset.
    if (const auto owner = loading.owner<QVLaunchViewController>()) {
        owner->circleView = circle;
        owner->circleViewTopConstraint = circleTop;
        owner->circleViewWidthConstraint = circleWidth;
        owner->circleViewHeightConstraint = circleHeight;
        owner->logoAnimationImageView = frames;
        owner->logoImageView = logo;
        owner->logoImageViewHorizontalCentreConstraint = logoX;
        owner->logoImageViewVerticalCentreConstraint = logoY;
        owner->logoImageViewWidthConstraint = logoWidthConstraint;
        owner->logoImageViewHeightConstraint = logoHeightConstraint;
        owner->blueLogoImageView = marker;
        owner->blueLogoImageViewLeadingConstraint = markerLeading;
        owner->blueLogoWidthConstraint = markerWidth;
        owner->blueLogoHeightConstraint = markerHeight;
        owner->loadingPulseView = pulse;
        owner->tryAgainView = tryAgain;
        owner->tryAgainLabel = tryAgainLabel;
    }
    return {content};
}
