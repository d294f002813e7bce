#pragma once

#include <vector>

#include "platform/ui/UIEvent.h"
#include "platform/ui/UITargetAction.h"
#include "platform/ui/UIView.h"

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1u << 0,
    UIControlEventTouchDownRepeat = 1u << 1,
    UIControlEventTouchDragInside = 1u << 2,
    UIControlEventTouchDragOutside = 1u << 3,
    UIControlEventTouchDragEnter = 1u << 4,
    UIControlEventTouchDragExit = 1u << 5,
    UIControlEventTouchUpInside = 1u << 6,
    UIControlEventTouchUpOutside = 1u << 7,
    UIControlEventTouchCancel = 1u << 8,
    UIControlEventValueChanged = 1u << 12,
    UIControlEventPrimaryActionTriggered = 1u << 13,
    UIControlEventEditingDidBegin = 1u << 16,
    UIControlEventEditingChanged = 1u << 17,
    UIControlEventEditingDidEnd = 1u << 18,
    UIControlEventEditingDidEndOnExit = 1u << 19,
    UIControlEventAllTouchEvents = 0x0fffu,
    UIControlEventAllEditingEvents = 0xf0000u,
    UIControlEventAllEvents = 0xffffffffu,
};

inline constexpr UIControlEvents operator|(UIControlEvents a, UIControlEvents b) {
    return static_cast<UIControlEvents>(static_cast<unsigned>(a) | b);
}

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1u << 0,
    UIControlStateDisabled = 1u << 1,
    UIControlStateSelected = 1u << 2,
};

inline constexpr UIControlState operator|(UIControlState a, UIControlState b) {
    return static_cast<UIControlState>(static_cast<unsigned>(a) | b);
}

enum class UIControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that sends actions to targets when events happen to it. An identical target and action
// added again only widens the events it is sent for.
class UIControl : public UIView {
  public:
    using UIView::UIView;

    template <typename T, typename Action>
    void addTarget(const std::shared_ptr<T>& target, Action action, UIControlEvents events) {
        _addTarget(UITargetAction::make(target, action), events);
    }
    // Stops sending `target`'s actions (every target's for nullptr) for `events`.
    void removeTarget(const void* target, UIControlEvents events);
    // The events `target` gets some action for.
    UIControlEvents allControlEventsForTarget(const void* target) const;
    std::size_t numberOfTargetActions() const { return targets_.size(); }

    // Sends the actions registered for any of `events`, in the order they were added, with the
    // event of the touch that caused them (nullptr when sent from code).
    void sendActionsForControlEvents(UIControlEvents events, const UIEvent* event = nullptr);

    // A finger's touch, as the testing helpers and the host deliver it, at points in this
    // control's coordinates. The control is highlighted while the finger is inside, sends
    // touch-down, drag inside/outside/enter/exit, touch-up inside or outside and cancel, and
    // calls the tracking hooks below. A disabled control ignores touches.
    void touchesBegan(CGPoint point);
    void touchesMoved(CGPoint point);
    void touchesEnded(CGPoint point);
    void touchesCancelled();
    // Between a touch's beginning and its end, while the tracking hooks want it.
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    UIControlState state() const;

    UIControlContentHorizontalAlignment contentHorizontalAlignment =
        UIControlContentHorizontalAlignment::Center;
    UIControlContentVerticalAlignment contentVerticalAlignment =
        UIControlContentVerticalAlignment::Center;

  protected:
    // Called after the enabled, highlighted or selected flag changes.
    virtual void _stateDidChange() {}

    // Tracking hooks for controls that follow the finger (sliders, page controls). Beginning
    // and continuing answer whether to go on tracking the touch.
    virtual bool beginTrackingWithTouch(const UITouch& /*touch*/, const UIEvent& /*event*/) {
        return true;
    }
    virtual bool continueTrackingWithTouch(const UITouch& /*touch*/, const UIEvent& /*event*/) {
        return true;
    }
    virtual void endTrackingWithTouch(const UITouch& /*touch*/, const UIEvent& /*event*/) {}
    virtual void cancelTrackingWithEvent(const UIEvent& /*event*/) {}

  private:
    struct Registration {
        UITargetAction targetAction;
        UIControlEvents events;
    };

    void _addTarget(UITargetAction targetAction, UIControlEvents events);

    UIEvent _touchEvent(UITouchPhase phase, CGPoint point) const;

    std::vector<Registration> targets_;
    bool touching_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
};
