/*
 * Walks up from the view through its superviews and stops at the first one that is hidden or
 * nearly transparent. The view counts as visible only when the topmost ancestor reached is one of
 * the application's windows.
 */
#include "platform/ui/testing/ViewVisibility.h"

#include <algorithm>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

ViewVisibility visibilityOf(const UIView& view) {
    const UIView* root = &view;
    for (const UIView* current = &view; current; current = current->superview()) {
        if (current->isHidden()) {
            return ViewVisibility::Hidden;
        }
        if (current->alpha() < 0.01) {
            return ViewVisibility::Transparent;
        }
        root = current;
    }
    const auto windows = UIApplication::sharedApplication().windows();
    const bool onScreen = std::any_of(windows.begin(), windows.end(),
                                      [&](const auto& window) { return window.get() == root; });
    return onScreen ? ViewVisibility::Visible : ViewVisibility::NotOnScreen;
}
