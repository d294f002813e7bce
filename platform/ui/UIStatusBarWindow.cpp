/*
 * Draws a fixed status bar picture (signal dots, the current time and a battery) in black or white
 * by style, and shows or hides its window either at once or by fading its alpha. setShown reads
 * the direction from the window's state: visible at full alpha counts as shown, anything else as
 * hidden or going. A completed fade-out hides the window and puts the alpha back to 1, so a hidden
 * bar is always hidden at full alpha and the next show starts from a known state.
 */
#include "platform/ui/UIStatusBarWindow.h"

#include <algorithm>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/TextLayoutEngine.h"

namespace {

constexpr CGFloat kMargin = 6;
constexpr CGFloat kDot = 5.5;
constexpr int kSignalDots = 5;

std::string timeNow() {
    NSDateFormatter formatter;
    // Hour without a leading zero on a 24-hour clock, e.g. 9:05 or 14:30. The time is read on each
    // draw, so it changes only when the bar redraws.
    formatter.setDateFormat("H:mm");
    return formatter.stringFromDate(NSDate::date());
}

}  // namespace

UIStatusBarWindow::UIStatusBarWindow() {
    // Above the app's windows by level, taking no touches, with a clear background so the screen
    // beneath shows through.
    windowLevel = UIWindowLevelStatusBar;
    accessibilityIdentifier = "statusBar";
    setBackgroundColor(UIColor::clearColor());
    userInteractionEnabled = false;
}

void UIStatusBarWindow::setShown(bool shown, bool fades) {
    // Shown or fading in: on screen with a full alpha to come.
    const bool showing = !isHidden() && alpha() == 1;
    // Asking for the state already under way does nothing; for example, setShown(true) during a
    // fade-in leaves it running.
    if (shown == showing) {
        return;
    }
    if (!fades) {
        // Cuts a fade the other way short; its end then does nothing.
        layer()->removeAllAnimations();
        // The alpha is reset without animation, so a later fade-in starts from the right value.
        UIView::performWithoutAnimation([&] { setAlpha(1); });
        setHidden(!shown);
        return;
    }
    if (isHidden()) {
        // A hidden bar becomes transparent before it is unhidden, so it does not flash at full
        // alpha before fading in.
        UIView::performWithoutAnimation([&] { setAlpha(0); });
        setHidden(false);
    }
    // Held weakly so the completion does not keep the window alive.
    const std::weak_ptr<UIStatusBarWindow> weak = sharedAs<UIStatusBarWindow>();
    UIView::animate(
        kFadeDuration, 0, UIViewAnimationOptionCurveEaseInOut, [&] { setAlpha(shown ? 1 : 0); },
        [weak](bool finished) {
            const auto bar = weak.lock();
            // Only a fade-out that ran to the end hides the bar; one overtaken by a fade-in finds
            // the alpha no longer 0 and leaves it shown.
            if (finished && bar && bar->alpha() == 0) {
                bar->setHidden(true);
                UIView::performWithoutAnimation([&] { bar->setAlpha(1); });
            }
        });
}

void UIStatusBarWindow::drawRect(const CGRect& rect, CGContext& context) {
    const auto ink =
        style == UIStatusBarStyle::LightContent ? UIColor::whiteColor() : UIColor::blackColor();
    const CGFloat middle = CGRectGetMidY(rect);

    // The signal: five dots, all but the last filled.
    for (int dot = 0; dot < kSignalDots; ++dot) {
        // Dots are 7 points apart (5.5 wide plus a 1.5 gap), starting 6 points in. The last one is
        // outlined and inset by 0.5 so its stroke stays within the dot's box.
        const CGRect circle =
            CGRectMake(rect.origin.x + kMargin + dot * (kDot + 1.5), middle - kDot / 2, kDot, kDot);
        if (dot < kSignalDots - 1) {
            context.fillPath(CGPath::ellipseInRect(circle), *ink, CGPathFillRule::Winding);
        } else {
            context.strokePath(CGPath::ellipseInRect(CGRectInset(circle, 0.5, 0.5)), *ink,
                               CGStrokeStyle());
        }
    }

    // The battery: an outline, nearly full, with its terminal.
    const CGRect battery = CGRectMake(CGRectGetMaxX(rect) - kMargin - 27, middle - 5, 24, 10);
    // The battery is 24 by 10 and ends 9 points from the right edge, leaving room for the
    // terminal, which sits 1 point past it.
    context.strokePath(CGPath::roundedRect(CGRectInset(battery, 0.5, 0.5), 2.5), *ink,
                       CGStrokeStyle());
    // The charge fills 80% of the inside width: (24 - 4) * 0.8 = 16 points.
    context.fillRect(CGRectMake(battery.origin.x + 2, battery.origin.y + 2,
                                (battery.size.width - 4) * 0.8, battery.size.height - 4),
                     *ink);
    context.fillRect(CGRectMake(CGRectGetMaxX(battery) + 1, middle - 2, 1.5, 4), *ink);

    // The time in the middle.
    NSTextAttributes attributes;
    attributes.font = UIFont::boldSystemFontOfSize(12);
    attributes.foregroundColor = ink;
    NSParagraphStyle paragraph;
    paragraph.alignment = NSTextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    const NSAttributedString time(timeNow(), attributes);
    const TextLayoutOptions options{1, NSLineBreakMode::ByClipping};
    // A single line is measured across the bar's width, capped at the bar's height and centred
    // vertically.
    const CGFloat textHeight = std::min(
        TextLayoutEngine::current().sizeThatFits(time, {rect.size.width, 0}, options).height,
        rect.size.height);
    context.drawAttributedString(
        time, CGRectMake(rect.origin.x, middle - textHeight / 2, rect.size.width, textHeight),
        options);
}
