/*
 * Roots a view tree and ties its root controller's appearance to the window's visibility.
 * setRootViewController and setHidden send will and did callbacks around the view change, but only
 * while the window is shown. Showing the window registers it with the application and puts the
 * root's view in it.
 */
#include "platform/ui/UIWindow.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {
    // The base class setter is used, so construction neither registers the window nor drives any
    // appearance.
    UIView::setHidden(true);
}

UIWindow::~UIWindow() {
    if (rootViewController_) {
        rootViewController_->_tearDownPresentations();
    }
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    // Setting the same controller again is a no-op.
    if (controller == rootViewController_) {
        return;
    }
    // A hidden window swaps roots silently; the callbacks come only when it is later shown.
    const bool visible = !isHidden();
    if (const auto old = rootViewController_) {
        // Presentations over the old root end before it disappears.
        old->_tearDownPresentations();
        if (visible) {
            old->_appearanceWill(false, false);
        }
        if (old->isViewLoaded()) {
            // The view leaves between will-disappear and did-disappear.
            old->view()->removeFromSuperview();
        }
        if (visible) {
            old->_appearanceDid(false, false);
        }
    }
    rootViewController_ = std::move(controller);
    if (rootViewController_) {
        _showRoot(visible);
    }
    if (visible) {
        // The new root decides the supported orientations and the status bar, so both are
        // recomputed.
        UIApplication::sharedApplication()._updateInterfaceOrientation();
        UIApplication::sharedApplication()._updateStatusBar();
    }
}

void UIWindow::_showRoot(bool appear) {
    if (appear) {
        rootViewController_->_appearanceWill(true, false);
    }
    const auto& rootView = rootViewController_->view();
    // Once the view is in the window, a later show does not move or resize it. Index 0 keeps it
    // under the window's other subviews.
    if (rootView->superview() != this) {
        rootView->setFrame(bounds());
        rootView->autoresizingMask =
            UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
        insertSubviewAtIndex(rootView, 0);
    }
    if (appear) {
        rootViewController_->_appearanceDid(true, false);
    }
}

void UIWindow::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void UIWindow::makeKeyWindow() {
    UIApplication::sharedApplication()._setKeyWindow(sharedAs<UIWindow>());
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow().get() == this;
}

void UIWindow::setHidden(bool hidden) {
    if (hidden == isHidden()) {
        return;
    }
    auto& application = UIApplication::sharedApplication();
    if (!hidden) {
        // The window is shown and registered first, so the root appears in a visible window.
        UIView::setHidden(false);
        application._windowDidShow(sharedAs<UIWindow>());
        if (rootViewController_) {
            _showRoot(true);
        }
        return;
    }
    if (rootViewController_) {
        // The will comes while the window is still shown, and the did after it is hidden and
        // unregistered.
        rootViewController_->_appearanceWill(false, false);
    }
    UIView::setHidden(true);
    application._windowDidHide(this);
    if (rootViewController_) {
        rootViewController_->_appearanceDid(false, false);
    }
}
