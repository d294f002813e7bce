/*
 * Drives screen moves with ease-in-out animations, setting each start state without animation
 * first so only the move is animated. Touch holds are tokens: each call to holdTouches keeps a
 * weak reference, and touches stay held while any token is still owned.
 */
#include "platform/ui/UIScreenTransition.h"

#include <algorithm>
#include <vector>

#include "platform/ui/UIView.h"

namespace UIScreenTransition {

namespace {

std::vector<std::weak_ptr<void>>& holds() {
    static std::vector<std::weak_ptr<void>> alive;
    return alive;
}

void animate(double duration, const std::function<void()>& changes) {
    UIView::animate(duration, 0, UIViewAnimationOptionCurveEaseInOut, changes, nullptr);
}

}  // namespace

std::shared_ptr<void> holdTouches() {
    // The pointee means nothing; only the token's lifetime counts.
    auto hold = std::make_shared<char>(0);
    holds().push_back(hold);
    return hold;
}

bool isHoldingTouches() {
    std::erase_if(holds(), [](const auto& hold) { return hold.expired(); });
    return !holds().empty();
}

void layOutAtStart(UIView& view) {
    UIView::performWithoutAnimation([&] { view.layoutIfNeeded(); });
}

void slide(UIView& container, UIView* leaving, UIView& arriving, bool popping) {
    const CGFloat width = container.bounds().size.width;
    const auto across = [](CGFloat x) { return CGAffineTransformMakeTranslation(x, 0); };
    UIView::performWithoutAnimation([&] {
        // On a push the new screen starts a full width to the right; on a pop it starts a third of
        // the width to the left, where a pushed-over screen was left. With a width of 375, a pop
        // starts at -125.
        arriving.setTransform(across(popping ? -width / 3 : width));
        arriving.layoutIfNeeded();
    });
    animate(kNavigationDuration, [&] {
        arriving.setTransform(CGAffineTransformIdentity);
        if (leaving) {
            // The leaving view moves the other way: a third of the width to the left on a push, a
            // full width to the right on a pop.
            leaving->setTransform(across(popping ? width : -width / 3));
        }
    });
}

void modal(UIView& view, ModalStyle style, bool appearing) {
    // Down the screen by the height the view takes on it, as it stands (a view kept in another
    // orientation stands turned).
    const CGAffineTransform below = CGAffineTransformConcat(
        view.transform(), CGAffineTransformMakeTranslation(0, view.frame().size.height));
    const auto apart = [&](UIView& moved) {
        // A cross-dissolve only fades; a cover moves the view down by its own frame height, on top
        // of its current transform.
        if (style == ModalStyle::CrossDissolve) {
            moved.setAlpha(0);
        } else {
            moved.setTransform(below);
        }
    };
    if (appearing) {
        UIView::performWithoutAnimation([&] {
            apart(view);
            view.layoutIfNeeded();
        });
        animate(kModalDuration, [&] { reset(view, style); });
    } else {
        animate(kModalDuration, [&] { apart(view); });
    }
}

void reset(UIView& view, ModalStyle style) {
    if (style == ModalStyle::CrossDissolve) {
        view.setAlpha(1);
    } else {
        view.setTransform(CGAffineTransformIdentity);
    }
}

}  // namespace UIScreenTransition
