/*
 * Shared behaviour for the app's screens: no layout under the bars, orientations chosen by device
 * idiom, and animation hooks that simply run their completion.
 */
#include "app/Controllers/Base/QVBaseViewController.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/SupportingFiles/QVAppDelegate.h"

void QVBaseViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Screen content stops at the bars instead of extending beneath them.
    edgesForExtendedLayout = UIRectEdgeNone;
}

std::shared_ptr<QVAppDelegate> QVBaseViewController::appDelegate() const {
    return QVAppDelegate::sharedDelegate();
}

UIInterfaceOrientationMask QVBaseViewController::supportedInterfaceOrientations() const {
    return orientationsForDevice();
}

// Static so the navigation stacks, which do not derive from this class, return the same mask.
UIInterfaceOrientationMask QVBaseViewController::orientationsForDevice() {
    if (isPhone()) {
        return UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown;
    }
    return UIInterfaceOrientationMaskLandscapeLeft | UIInterfaceOrientationMaskLandscapeRight;
}

// Both hooks call the completion at once, so callers can treat every screen as animated.
void QVBaseViewController::animateInWithCompletion(const std::function<void()>& completion) {
    if (completion) {
        completion();
    }
}

void QVBaseViewController::animateOutWithCompletion(const std::function<void()>& completion) {
    if (completion) {
        completion();
    }
}
