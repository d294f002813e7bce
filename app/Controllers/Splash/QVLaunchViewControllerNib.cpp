#include "app/Controllers/Splash/QVLaunchViewControllerNib.h"

#include "app/Controllers/Splash/QVLaunchViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIDevice.h"
#include "platform/ui/UIImage.h"

namespace {

// The centred logo; half as large again on a pad's larger screen.
constexpr CGSize kLogoSize = {228, 45};
constexpr CGFloat kPadLogoScale = 1.5;
constexpr CGFloat kHeaderLogoWidth = 182;
constexpr CGFloat kHeaderLogoHeight = 36;
constexpr CGFloat kHeaderLogoTop = 29;
constexpr CGFloat kCircleDiameter = 600;
constexpr CGFloat kPulseSize = 80;
// The pulse's and the message's centres below the logo's lower edge.
constexpr CGFloat kPulseBelowLogo = 48;
constexpr CGFloat kTryAgainBelowLogo = 58;
constexpr CGFloat kTryAgainHeight = 80;
constexpr CGFloat kTryAgainIndent = 24;

// `view`'s `attribute` against the container's same attribute, or a fixed size when no
// container is given.
std::shared_ptr<NSLayoutConstraint> pin(UIView& container, const std::shared_ptr<UIView>& view,
                                        NSLayoutAttribute attribute, CGFloat constant,
                                        bool fixedSize = false) {
    auto constraint = fixedSize ? NSLayoutConstraint::constraintWithItem(
                                      view, attribute, NSLayoutRelation::Equal, nullptr,
                                      NSLayoutAttribute::NotAnAttribute, 1, constant)
                                : NSLayoutConstraint::constraintWithItem(
                                      view, attribute, NSLayoutRelation::Equal,
                                      container.sharedAs<UIView>(), attribute, 1, constant);
    container.addConstraint(constraint);
    return constraint;
}

std::shared_ptr<NSLayoutConstraint> size(UIView& container, const std::shared_ptr<UIView>& view,
                                         NSLayoutAttribute attribute, CGFloat constant) {
    return pin(container, view, attribute, constant, true);
}

std::shared_ptr<UIImageView> logoView(UINibLoading& loading, const char* identifier) {
    auto logo = loading.make<UIImageView>(UIImage::imageNamed("img_logo"));
    logo->contentMode = UIViewContentMode::ScaleAspectFit;
    logo->accessibilityIdentifier = identifier;
    return logo;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVLaunchViewControllerNib(UINibLoading& loading) {
    const CGFloat logoScale =
        UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad ? kPadLogoScale : 1;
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
    QVNibLayout(*tryAgain, {{"label", tryAgainLabel}}, {}, {"H:|[label]|", "V:|[label]|"});

    using A = NSLayoutAttribute;
    pin(*content, circle, A::CenterX, 0);
    auto circleTop = pin(*content, circle, A::Top, 0);
    auto circleWidth = size(*content, circle, A::Width, kCircleDiameter);
    auto circleHeight = size(*content, circle, A::Height, kCircleDiameter);

    pin(*content, frames, A::CenterX, 0);
    pin(*content, frames, A::CenterY, 0);
    size(*content, frames, A::Width, logoWidth);
    size(*content, frames, A::Height, logoHeight);

    auto logoX = pin(*content, logo, A::CenterX, 0);
    auto logoY = pin(*content, logo, A::CenterY, 0);
    auto logoWidthConstraint = size(*content, logo, A::Width, logoWidth);
    auto logoHeightConstraint = size(*content, logo, A::Height, logoHeight);

    auto markerLeading = pin(*content, marker, A::Leading, 0);
    pin(*content, marker, A::Top, kHeaderLogoTop);
    auto markerWidth = size(*content, marker, A::Width, kHeaderLogoWidth);
    auto markerHeight = size(*content, marker, A::Height, kHeaderLogoHeight);

    pin(*content, pulse, A::CenterX, 0);
    pin(*content, pulse, A::CenterY, logoHeight * 0.5 + kPulseBelowLogo);
    size(*content, pulse, A::Width, kPulseSize);
    size(*content, pulse, A::Height, kPulseSize);

    pin(*content, tryAgain, A::Leading, kTryAgainIndent);
    pin(*content, tryAgain, A::Trailing, -kTryAgainIndent);
    pin(*content, tryAgain, A::CenterY, logoHeight * 0.5 + kTryAgainBelowLogo);
    size(*content, tryAgain, A::Height, kTryAgainHeight);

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
