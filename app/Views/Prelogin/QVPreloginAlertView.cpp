/*
 * Builds the pink sign-in alert banner. It is coloured and clipped once, any embedded nib view is
 * pinned to all four edges, and its text is set centred. It reports a fitting height from the
 * label's wrapped text plus the margins.
 */
#include "app/Views/Prelogin/QVPreloginAlertView.h"

#include <map>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

void QVPreloginAlertView::_commonInit() {
    // Runs only once, even if called again.
    if (hasBeenInitialised()) {
        return;
    }
    QVBaseView::_commonInit();
    setBackgroundColor(QVStyleHelper::pinkRedColor());
    // Clipping hides the label while the steps hold the banner lower than its text, down to 0 when
    // closed.
    setClipsToBounds(true);
}

void QVPreloginAlertView::didEmbedView(UIView& view) {
    // The embedded view is pinned edge to edge by explicit constraints, so its autoresizing mask
    // must not add constraints of its own.
    view.translatesAutoresizingMaskIntoConstraints = false;
    const std::map<std::string, std::shared_ptr<UIView>> views = {
        {"view", view.sharedAs<UIView>()}};
    for (const char* format : {"H:|-(0)-[view]-(0)-|", "V:|-(0)-[view]-(0)-|"}) {
        addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, {}, views));
    }
}

void QVPreloginAlertView::setupWithText(const std::string& text) {
    // Before the nib has connected the label, the text is dropped.
    if (const auto label = alertLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::SignInAlert, text));
        label->setTextAlignment(NSTextAlignment::Center);
    }
}

CGSize QVPreloginAlertView::systemLayoutSizeFittingSize(CGSize targetSize) const {
    // A zero or negative target width falls back to the current width.
    const CGFloat width = targetSize.width > 0 ? targetSize.width : bounds().size.width;
    const auto label = alertLabel.lock();
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * kTextMargin);
    // The 10000-point height leaves only the width to limit wrapping. Example: a width of 320 and
    // a 40-point text give 296-wide text and a height of 64.
    const CGFloat textHeight = label ? label->sizeThatFits({textWidth, 10000}).height : 0;
    return {width, textHeight + 2 * kTextMargin};
}
