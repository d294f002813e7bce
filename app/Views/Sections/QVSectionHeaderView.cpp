/*
 * Configures a collection-view section header and routes taps on its call-to-action area.
 * awakeFromNib attaches a tap recognizer to the container. setupWithTitle stores the call to
 * action, fills both labels, picks the ground colour and sets both edge insets. callToActionTapped
 * later passes whatever call to action the last set-up stored to the application delegate.
 */
#include "app/Views/Sections/QVSectionHeaderView.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Models/QVCallToAction.h"

void QVSectionHeaderView::awakeFromNib() {
    QVBaseCollectionReusableView::awakeFromNib();
    const auto container = ctaContainerView.lock();
    // The recognizer targets this header and reads the stored member when fired, so a reused
    // header reports the call to action of its latest set-up.
    auto tap = std::make_shared<UITapGestureRecognizer>(sharedAs<QVSectionHeaderView>(),
                                                        &QVSectionHeaderView::callToActionTapped);
    tap->enabled = true;
    container->userInteractionEnabled = true;
    container->addGestureRecognizer(tap);
}

void QVSectionHeaderView::setupWithTitle(const std::optional<std::string>& title,
                                         QVSectionHeaderStyle style,
                                         std::shared_ptr<QVCallToAction> action) {
    callToAction = std::move(action);
    titleLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::SectionHeader, QVUppercased(title.value_or(""))));
    // When there is no action, or the action has no title, the label is emptied and the container
    // below is hidden, leaving nothing to tap.
    const auto ctaTitle = callToAction ? callToAction->title() : std::nullopt;
    const auto cta = ctaLabel.lock();
    if (ctaTitle) {
        cta->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::CallToAction, *ctaTitle));
    } else {
        cta->setText("");
    }
    ctaContainerView.lock()->setHidden(!ctaTitle);
    // Only the finish-watching and show-section styles get the dashboard ground; the other three
    // styles get black.
    const bool dashboardGround =
        style == QVSectionHeaderStyle::FinishWatching || style == QVSectionHeaderStyle::ShowSection;
    setBackgroundColor(dashboardGround ? QVStyleHelper::dashboardBackgroundColor()
                                       : QVStyleHelper::blackColor());
    // Both edges take the same indent from the style helper, which replaces the 15 points the
    // header is built with.
    titleLabelLeadingConstraint.lock()->setConstant(QVStyleHelper::dashboardTitlesIndent());
    ctaTrailingConstraint.lock()->setConstant(QVStyleHelper::dashboardTitlesIndent());
}

void QVSectionHeaderView::callToActionTapped() {
    // With no application delegate the tap does nothing; otherwise the stored call to action is
    // passed as it is, even when null.
    if (const auto delegate = QVAppDelegate::sharedDelegate()) {
        delegate->handleCallToAction(callToAction);
    }
}
