/*
 * Gives prelogin steps a shared way to report faults: the faulty rows are marked incorrect and the
 * error banner is shown. A tap on the step's view or a background-tapped notification ends editing
 * and hides the banner; a field-tapped notification only hides it.
 */
#include "app/Controllers/Prelogin/QVPreloginBannerStep.h"

#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"

QVPreloginBannerStep::~QVPreloginBannerStep() = default;

void QVPreloginBannerStep::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    const auto self = sharedAs<QVPreloginBannerStep>();
    view()->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(self, &QVPreloginBannerStep::dismissKeyboard));
    auto& centre = NSNotificationCenter::defaultCenter();
    // Both observations are held in bannerObservations_ for as long as the step exists, and the
    // handlers reach the step through weakly.
    bannerObservations_.push_back(centre.observe(
        kQVBackgroundWasTapped, nullptr,
        weakly(self,
               [](QVPreloginBannerStep& step, const NSNotification&) { step.dismissKeyboard(); })));
    bannerObservations_.push_back(centre.observe(
        kQVPreloginFieldWasTapped, nullptr,
        weakly(self, [](QVPreloginBannerStep& step, const NSNotification&) { step.hideError(); })));
}

void QVPreloginBannerStep::dismissKeyboard() {
    // Null entries from editedFields are skipped, and hideError runs even when no field was
    // editing, so any background tap closes the banner.
    for (const auto& field : editedFields()) {
        if (field) {
            field->endEditing(true);
        }
    }
    hideError();
}

void QVPreloginBannerStep::showError(const std::string& message,
                                     std::initializer_list<std::shared_ptr<QVPreloginField>> faulty,
                                     const std::shared_ptr<UIView>& marked) {
    for (const auto& row : faulty) {
        if (row) {
            row->setState(QVPreloginFieldState::Incorrect);
        }
    }
    // If the card's scroll view is already gone, a null pointer is passed to the banner.
    errorBanner.show(*view(), message, containingScrollView.lock(), marked);
}

void QVPreloginBannerStep::hideError() {
    errorBanner.hide(*view());
}
