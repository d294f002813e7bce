/*
 * Passes the dismissal on only while this stack is presenting something; otherwise it returns
 * early and the completion never runs.
 */
#include "app/Controllers/Base/QVSettingsNavigationController.h"

#include <utility>

void QVSettingsNavigationController::dismissViewControllerAnimated(
    bool animated, std::function<void()> completion) {
    if (!presentedViewController()) {
        return;
    }
    QVNavigationViewController::dismissViewControllerAnimated(animated, std::move(completion));
}
