/*
 * Keeps the navigation stack as the child controllers, root first and top last, while leaving_
 * holds popped children that stay until their transition ends. Push, pop and stack replacement all
 * go through _replaceTop. It reorders the children so leaving ones sort first and sends the
 * will-appearance calls. It installs the new top view and either slides or lays it out, then
 * schedules removal of the old view, detaching of the leaving controllers and the did-appearance
 * calls. viewControllers hides leaving_, while topViewController reads the raw child list.
 */
#include "platform/ui/UINavigationController.h"

#include <algorithm>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIScheduler.h"
#include "platform/ui/UIScreenTransition.h"
#include "platform/ui/UIScrollView.h"

UINavigationController::UINavigationController(
    const std::shared_ptr<UIViewController>& rootViewController) {
    // A null root leaves the stack empty; otherwise topViewController answers the root before the
    // view loads.
    if (rootViewController) {
        addChildViewController(rootViewController);
        rootViewController->didMoveToParentViewController(this);
    }
}

void UINavigationController::loadView() {
    setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
    if (const auto top = topViewController()) {
        _installTopView(*top);
    }
}

void UINavigationController::_installTopView(UIViewController& top, const UIView* below) {
    const auto& topView = top.view();
    topView->setFrame(view()->bounds());
    topView->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    // _replaceTop passes the outgoing view here only when popping, so the returning screen goes
    // beneath it.
    if (below && below->superview() == view().get()) {
        view()->insertSubviewBelow(topView, below);
    } else {
        view()->addSubview(topView);
    }
    // Insets stay untouched when the controller opts out or the bar is hidden. Otherwise the view
    // itself, or else its first subview, is taken as the scroll view, and its top insets become
    // 44.
    if (!top.automaticallyAdjustsScrollViewInsets() || navigationBarHidden_) {
        return;
    }
    auto scrollView = std::dynamic_pointer_cast<UIScrollView>(topView);
    if (!scrollView && !topView->subviews().empty()) {
        scrollView = std::dynamic_pointer_cast<UIScrollView>(topView->subviews().front());
    }
    if (scrollView) {
        scrollView->contentInset.top = kNavigationBarHeight;
        scrollView->scrollIndicatorInsets.top = kNavigationBarHeight;
    }
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::viewControllers() const {
    std::vector<std::shared_ptr<UIViewController>> stack;
    for (const auto& child : childViewControllers()) {
        // Leaving controllers are still children but are filtered out here, so a pop shows in the
        // stack before its transition ends.
        if (std::find(leaving_.begin(), leaving_.end(), child) == leaving_.end()) {
            stack.push_back(child);
        }
    }
    return stack;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    const auto top = topViewController();
    if (!top) {
        return nullptr;
    }
    auto visible = top;
    // Follows the presentation chain to its end; a controller presenting itself stops the walk
    // instead of looping.
    while (const auto presented = visible->presentedViewController()) {
        if (presented == visible) {
            break;
        }
        visible = presented;
    }
    return visible;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    navigationBarHidden_ = hidden;
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                bool animated) {
    if (!controller || controller->parentViewController().get() == this) {
        return;
    }
    const auto oldTop = topViewController();
    // The new child is appended, making it the top; didMoveToParentViewController comes only after
    // the transition is set up.
    addChildViewController(controller);
    _replaceTop(oldTop, controller, animated, false, {});
    controller->didMoveToParentViewController(this);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    const auto stack = viewControllers();
    if (stack.size() < 2) {
        return nullptr;
    }
    const auto popped = stack.back();
    // Example: with stack [A, B, C], C is popped and B becomes the top, while C stays a child in
    // leaving_ until the scheduled block detaches it.
    _replaceTop(popped, stack[stack.size() - 2], animated, true, {popped});
    return popped;
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToRootViewControllerAnimated(bool animated) {
    const auto stack = viewControllers();
    if (stack.size() < 2) {
        return {};
    }
    // Everything above the root goes in one transition from the current top straight to the root.
    std::vector<std::shared_ptr<UIViewController>> popped(stack.begin() + 1, stack.end());
    _replaceTop(stack.back(), stack.front(), animated, true, popped);
    return popped;
}

void UINavigationController::setViewControllers(
    const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated) {
    const auto oldTop = topViewController();
    const auto oldStack = viewControllers();
    std::vector<std::shared_ptr<UIViewController>> leaving;
    // Old members missing from the new list leave; new ones not yet children are adopted here and
    // told of their parent at the end.
    for (const auto& child : oldStack) {
        if (std::find(controllers.begin(), controllers.end(), child) == controllers.end()) {
            leaving.push_back(child);
        }
    }
    std::vector<std::shared_ptr<UIViewController>> arriving;
    for (const auto& controller : controllers) {
        if (controller && controller->parentViewController().get() != this) {
            addChildViewController(controller);
            arriving.push_back(controller);
        }
    }
    // Leaving controllers stay children until the transition ends; the new ones go first.
    std::vector<std::shared_ptr<UIViewController>> order = leaving;
    order.insert(order.end(), controllers.begin(), controllers.end());
    _setChildOrder(order);
    const auto newTop = controllers.empty() ? nullptr : controllers.back();
    // Example: old stack [A, B] and new [A] give newTop A, which was in oldStack, so this counts
    // as a pop from B.
    if (newTop != oldTop) {
        // Going back to a screen that was in the stack pops; a new top is pushed.
        const bool popping = std::find(oldStack.begin(), oldStack.end(), newTop) != oldStack.end();
        _replaceTop(oldTop, newTop, animated, popping, leaving);
    } else {
        // With the same top no view changes, but the leaving controllers still go through the
        // scheduled detach.
        _replaceTop(nullptr, nullptr, animated, false, leaving);
    }
    for (const auto& controller : arriving) {
        controller->didMoveToParentViewController(this);
    }
}

void UINavigationController::_replaceTop(const std::shared_ptr<UIViewController>& oldTop,
                                         const std::shared_ptr<UIViewController>& newTop,
                                         bool animated, bool popping,
                                         std::vector<std::shared_ptr<UIViewController>> leaving) {
    // Appearance callbacks are sent only when the navigation controller itself has appeared.
    const bool onScreen = appearance() == UIViewControllerAppearance::Appeared;
    if (onScreen && oldTop) {
        oldTop->_appearanceWill(false, animated);
    }
    for (const auto& controller : leaving) {
        controller->willMoveToParentViewController(nullptr);
    }
    // The stack changes at once; the leaving controllers keep their parent until the end.
    std::vector<std::shared_ptr<UIViewController>> order = leaving;
    for (const auto& child : childViewControllers()) {
        if (std::find(leaving.begin(), leaving.end(), child) == leaving.end()) {
            order.push_back(child);
        }
    }
    _setChildOrder(order);
    // Recorded so viewControllers drops them until the scheduled block erases each one again.
    leaving_.insert(leaving_.end(), leaving.begin(), leaving.end());
    if (onScreen && newTop) {
        newTop->_appearanceWill(true, animated);
    }
    // The new top says at once whether the status bar shows.
    if (isViewLoaded() && view()->window()) {
        setNeedsStatusBarAppearanceUpdate();
    }
    // The outgoing view counts only when both views are loaded and it is still a direct subview;
    // without it nothing slides.
    UIView* const leavingView = oldTop && oldTop->isViewLoaded() && isViewLoaded() &&
                                        oldTop->view()->superview() == view().get()
                                    ? oldTop->view().get()
                                    : nullptr;
    const bool slides = animated && newTop && leavingView;
    std::shared_ptr<void> touchesHeld;
    bool clippedBefore = false;
    if (newTop && isViewLoaded()) {
        _installTopView(*newTop, popping ? leavingView : nullptr);
        if (slides) {
            // The handle is captured by the scheduled block, so whatever holdTouches holds lasts
            // until that block is gone.
            touchesHeld = UIScreenTransition::holdTouches();
            // The screens move past the stack's edges: only what lies inside it shows.
            clippedBefore = view()->clipsToBounds();
            view()->setClipsToBounds(true);
            UIScreenTransition::slide(*view(), leavingView, *newTop->view(), popping);
        } else {
            UIScreenTransition::layOutAtStart(*newTop->view());
        }
    }
    // The block holds the navigation controller alive until the transition ends.
    const auto self = sharedAs<UINavigationController>();
    UIScheduler::after(
        slides ? UIScreenTransition::kNavigationDuration : _transitionDuration(animated),
        "navigation",
        [self, oldTop, newTop, animated, onScreen, leaving, slides, clippedBefore, touchesHeld] {
            if (slides) {
                self->view()->setClipsToBounds(clippedBefore);
                UIScreenTransition::reset(*oldTop->view());
            }
            // The old view stays if that controller became the top again before the block ran.
            if (oldTop && oldTop != self->topViewController() && oldTop->isViewLoaded()) {
                oldTop->view()->removeFromSuperview();
            }
            // Each leaving controller is dropped from leaving_ and detached, then the
            // did-disappear and did-appear calls close the transition.
            for (const auto& controller : leaving) {
                std::erase(self->leaving_, controller);
                controller->removeFromParentViewController();
            }
            if (onScreen && oldTop) {
                oldTop->_appearanceDid(false, animated);
            }
            if (onScreen && newTop) {
                newTop->_appearanceDid(true, animated);
            }
        })
        .detach();
}

void UINavigationController::_forwardAppearance(bool appearing, bool did, bool animated,
                                                bool forced) {
    // Children below the top get no appearance calls from here.
    if (const auto top = topViewController()) {
        _forwardAppearanceTo(*top, appearing, did, animated, forced);
    }
}
