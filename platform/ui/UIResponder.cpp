/*
 * Keeps every first responder in one shared list of weak references, at most one per window, and
 * walks the responder chain. Before it adds itself, becomeFirstResponder asks the first responder
 * of the same window to resign, and a refusal blocks the change. _resignFirstResponder removes the
 * entry and then runs the subclass hook. A responder's window is found by climbing superviews from
 * its view or from its controller's loaded view.
 */
#include "platform/ui/UIResponder.h"

#include <algorithm>
#include <vector>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

// The first responders, at most one per window, in the order they became first.
std::vector<std::weak_ptr<UIResponder>>& firstResponders() {
    static std::vector<std::weak_ptr<UIResponder>> responders;
    // Expired entries are pruned on every access, so a responder destroyed while it was first
    // drops out without ever resigning.
    std::erase_if(responders, [](const auto& responder) { return responder.expired(); });
    return responders;
}

const UIView* viewOf(const UIResponder& responder) {
    if (const auto* view = dynamic_cast<const UIView*>(&responder)) {
        return view;
    }
    if (const auto* controller = dynamic_cast<const UIViewController*>(&responder);
        controller && controller->isViewLoaded()) {
        return const_cast<UIViewController*>(controller)->view().get();
    }
    return nullptr;
}

// The window a responder's view is in (nullptr outside any window).
const UIWindow* windowOf(const UIResponder& responder) {
    const UIView* view = viewOf(responder);
    while (view && view->superview()) {
        view = view->superview();
    }
    // The topmost ancestor counts only if it is a UIWindow; any detached tree gives nullptr, which
    // is how views outside windows share one slot.
    return dynamic_cast<const UIWindow*>(view);
}

}  // namespace

UIResponder::~UIResponder() = default;

UIResponder* UIResponder::nextResponder() const {
    if (dynamic_cast<const UIWindow*>(this)) {
        return nullptr;
    }
    if (const auto* view = dynamic_cast<const UIView*>(this)) {
        if (auto* controller = view->_viewController()) {
            return controller;
        }
        return view->superview();
    }
    if (const auto* controller = dynamic_cast<const UIViewController*>(this);
        controller && controller->isViewLoaded()) {
        return const_cast<UIViewController*>(controller)->view()->superview();
    }
    return nullptr;
}

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponder()) {
        return false;
    }
    const UIWindow* window = windowOf(*this);
    // This loops over a copy because resigning erases from the shared list. Any responder in the
    // same window that refuses stops the change with nothing added; nullptr counts as one window
    // here.
    for (const auto& weakPrevious : std::vector(firstResponders())) {
        const auto previous = weakPrevious.lock();
        if (previous && windowOf(*previous) == window && !previous->resignFirstResponder()) {
            return false;
        }
    }
    // The entry is added only after the resign, so the list never holds two entries for one
    // window, and isFirstResponder is already true inside the hook.
    firstResponders().push_back(sharedAs<UIResponder>());
    _didBecomeFirstResponder();
    return true;
}

bool UIResponder::resignFirstResponder() {
    return _resignFirstResponder(false);
}

bool UIResponder::_resignFirstResponder(bool force) {
    if (!isFirstResponder()) {
        return true;
    }
    if (!force && !canResignFirstResponder()) {
        return false;
    }
    std::erase_if(firstResponders(),
                  [this](const auto& responder) { return responder.lock().get() == this; });
    _didResignFirstResponder();
    return true;
}

bool UIResponder::isFirstResponder() const {
    const auto& responders = firstResponders();
    return std::any_of(responders.begin(), responders.end(),
                       [this](const auto& responder) { return responder.lock().get() == this; });
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() {
    const auto& responders = firstResponders();
    if (const auto keyWindow = UIApplication::sharedApplication().keyWindow()) {
        for (const auto& responder : responders) {
            const auto strong = responder.lock();
            if (windowOf(*strong) == keyWindow.get()) {
                return strong;
            }
        }
    }
    // With no key window, or no first responder in it, the last entry is the one that became first
    // most recently.
    return responders.empty() ? nullptr : responders.back().lock();
}

std::vector<std::shared_ptr<UIResponder>> UIResponder::_allFirstResponders() {
    std::vector<std::shared_ptr<UIResponder>> responders;
    for (const auto& responder : firstResponders()) {
        responders.push_back(responder.lock());
    }
    return responders;
}
