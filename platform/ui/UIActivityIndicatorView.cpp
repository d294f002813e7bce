/*
 * Draws a wheel of twelve spokes and spins it by adding an endless rotation to the view's layer
 * while animating. The constructor sizes the view from its style and starts it hidden.
 * startAnimating shows the view and adds the rotation; stopAnimating removes it by key and hides
 * the view if hidesWhenStopped is set. drawRect fades the spokes from faint to full, so the
 * turning wheel shows a tail.
 */
#include "platform/ui/UIActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "platform/ui/CGContext.h"

namespace {
constexpr int kSpokes = 12;
}

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRectZero),
      color(style == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor()
                                                        : UIColor::whiteColor()),
      style_(style) {
    // The size comes from the style alone. The view starts hidden because it is not animating and
    // hidesWhenStopped defaults to true.
    setFrame({CGPointZero, sizeThatFits(CGSizeZero)});
    setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
    if (animating_) {
        return;
    }
    animating_ = true;
    setHidden(false);
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->fromValue = CGFloat{0};
    spin->toValue = CGFloat{2 * std::numbers::pi};
    spin->duration = 1;
    // An infinite repeat count makes the spin endless; only removal under spinAnimationKey ends
    // it.
    spin->repeatCount = HUGE_VALF;
    layer()->addAnimation(spin, spinAnimationKey);
}

void UIActivityIndicatorView::stopAnimating() {
    if (!animating_) {
        return;
    }
    animating_ = false;
    layer()->removeAnimationForKey(spinAnimationKey);
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating the view stays visible; stopAnimating applies the setting later.
    if (!animating_) {
        setHidden(hides);
    }
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize /*size*/) const {
    const CGFloat side = style_ == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    return {side, side};
}

void UIActivityIndicatorView::drawRect(const CGRect& rect, CGContext& context) {
    if (!color) {
        return;
    }
    const CGPoint centre = {CGRectGetMidX(rect), CGRectGetMidY(rect)};
    const CGFloat outer = std::min(rect.size.width, rect.size.height) / 2;
    CGStrokeStyle stroke;
    // For a 20-point view, outer is 10 and the line is 2 wide. Each spoke runs from 5 to 9 points
    // from the centre.
    stroke.lineWidth = outer / 5;
    stroke.lineCap = CGLineCap::Round;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        const CGFloat angle = 2 * std::numbers::pi * spoke / kSpokes;
        CGPath path;
        path.moveToPoint(
            {centre.x + std::cos(angle) * outer * 0.5, centre.y + std::sin(angle) * outer * 0.5});
        path.addLineToPoint(
            {centre.x + std::cos(angle) * outer * 0.9, centre.y + std::sin(angle) * outer * 0.9});
        // Alpha rises from 0.3 on spoke 0 to 1.0 on spoke 11 (0.3 + 0.7·11/11), scaled by the
        // colour's own alpha.
        context.strokePath(
            path,
            *color->colorWithAlphaComponent(color->alpha() * (0.3 + 0.7 * spoke / (kSpokes - 1))),
            stroke);
    }
}
