/*
 * Shared set-up of a form step: footer link, localized button text and a wrapping title label
 * added to the step's view, plus its analytics page view.
 */
#include "app/Controllers/Prelogin/QVPreloginFormStep.h"

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UILabel.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

void QVPreloginFormStep::setUp(QVBasePreloginViewController& step) const {
    step.setFooterType(footerType);
    step.setBaseButtonText(NSLocalizedString(buttonTextKey));
    auto& view = *step.view();
    // 20 pt in from each side and 24 pt from the top, 40 pt high: a 320 pt view gives a 280 pt
    // title, kept inset by the flexible width.
    auto title = std::make_shared<UILabel>(CGRectMake(20, 24, view.bounds().size.width - 40, 40));
    title->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    title->numberOfLines = 0;
    title->setAttributedText(QVStyleHelper::applyTextStyle(20, NSLocalizedString(titleKey)));
    title->accessibilityIdentifier = "titleLabel";
    view.addSubview(title);
}

void QVPreloginFormStep::sendPageView() const {
    QVAnalyticsHelper::sendPageView(page, nullptr);
}
