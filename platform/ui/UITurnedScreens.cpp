/*
 * Draws the top-level views of windows at their old size, turned, when their controllers do not
 * take the new interface orientation, and gives them back once an orientation they take returns.
 * interfaceWillTurn runs before the window bounds change, and interfaceDidTurn runs after them.
 * Each of these is needed: kept views are recorded with the orientation they were laid out in and
 * their old autoresizing mask, and the views to give back wait in givenBack_ until
 * interfaceDidTurn places them and empties it.
 */
#include "platform/ui/UITurnedScreens.h"

#include <algorithm>
#include <numbers>

#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

// How far the device is turned anticlockwise from upright in `orientation`.
CGFloat turnOf(UIInterfaceOrientation orientation) {
    switch (orientation) {
        case UIInterfaceOrientation::LandscapeRight:
            return std::numbers::pi / 2;
        case UIInterfaceOrientation::PortraitUpsideDown:
            return std::numbers::pi;
        case UIInterfaceOrientation::LandscapeLeft:
            return -std::numbers::pi / 2;
        default:
            return 0;
    }
}

bool takes(const UIViewController& controller, UIInterfaceOrientation orientation) {
    return controller.supportedInterfaceOrientations() & UIInterfaceOrientationMaskOf(orientation);
}

}  // namespace

void UITurnedScreens::interfaceWillTurn(const std::vector<std::shared_ptr<UIWindow>>& windows,
                                        UIInterfaceOrientation from, UIInterfaceOrientation to,
                                        bool resizes) {
    // Expired entries are dropped first, so each lock() in the loop below yields a live view.
    std::erase_if(kept_, [](const Kept& kept) { return kept.view.expired(); });
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        const auto view = kept->view.lock();
        const UIViewController* controller = view->_viewController();
        // A view left without a controller, or whose controller takes `to`, is given back; its
        // entry carries the saved mask for interfaceDidTurn to restore.
        if (!controller || takes(*controller, to)) {
            givenBack_.push_back(*kept);
            kept = kept_.erase(kept);
        } else {
            ++kept;
        }
    }
    // Without a change of shape no new view is kept, though views already kept stay and are turned
    // again.
    if (!resizes) {
        return;
    }
    for (const auto& window : windows) {
        for (const auto& view : window->subviews()) {
            const UIViewController* controller = view->_viewController();
            // A view already kept is skipped, so its recorded orientation and mask stay the ones
            // from before it was first kept.
            if (!controller || takes(*controller, to) || keeps(*view)) {
                continue;
            }
            kept_.push_back({view, from, view->autoresizingMask});
            // A mask of none keeps the window's resize from changing this view's frame.
            view->autoresizingMask = UIViewAutoresizingNone;
        }
    }
}

void UITurnedScreens::interfaceDidTurn(UIInterfaceOrientation to, const CGRect& screen) {
    UIView::performWithoutAnimation([&] {
        for (const auto& kept : kept_) {
            if (const auto view = kept.view.lock()) {
                view->setTransform(
                    CGAffineTransformMakeRotation(turnOf(kept.orientation) - turnOf(to)));
                view->setCenter({CGRectGetMidX(screen), CGRectGetMidY(screen)});
            }
        }
        for (const auto& given : givenBack_) {
            if (const auto view = given.view.lock()) {
                // The transform is reset before setFrame because setFrame places a transformed
                // view by the frame's centre and an untransformed one by its origin.
                view->setTransform(CGAffineTransformIdentity);
                view->setFrame(screen);
                view->autoresizingMask = static_cast<UIViewAutoresizing>(given.autoresizingMask);
            }
        }
    });
    givenBack_.clear();
}

bool UITurnedScreens::keeps(const UIView& view) const {
    return std::ranges::any_of(kept_,
                               [&](const Kept& kept) { return kept.view.lock().get() == &view; });
}
