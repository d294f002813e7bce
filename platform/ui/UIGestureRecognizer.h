#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/UITargetAction.h"

class UIView;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Watches touches on its view and sends its actions when it recognises its gesture. Touches
// come from what drives the interface (the testing helpers, the host), through recognize().
class UIGestureRecognizer : public NSObject {
  public:
    UIGestureRecognizer() = default;
    template <typename T, typename Action>
    UIGestureRecognizer(const std::shared_ptr<T>& target, Action action) {
        addTarget(target, action);
    }

    template <typename T, typename Action>
    void addTarget(const std::shared_ptr<T>& target, Action action) {
        const auto targetAction = UITargetAction::make(target, action);
        for (const auto& existing : targets_) {
            if (existing == targetAction) {
                return;
            }
        }
        targets_.push_back(targetAction);
    }
    // Every action of `target` (nullptr: of every target).
    void removeTarget(const void* target);

    bool enabled = true;
    bool cancelsTouchesInView = true;
    UIGestureRecognizerState state() const { return state_; }
    // The view it watches; cleared when the view goes.
    UIView* view() const { return view_; }
    // Where the gesture happened, in `view`'s coordinates (nullptr: the screen's).
    CGPoint locationInView(const UIView* view) const;

    // The gesture happened at `location` in this recognizer's view: when enabled and on a view,
    // it is recognised and every action is sent, in the order added. Answers whether it was.
    bool recognize(CGPoint location);

    void _setView(UIView* view) { view_ = view; }

  private:
    UIView* view_ = nullptr;
    std::vector<UITargetAction> targets_;
    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    CGPoint location_;
};
