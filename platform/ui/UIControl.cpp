/*
 * Keeps a list of target-action registrations, each with an event mask, and sends each registered
 * action whose mask overlaps the events fired. The enabled, highlighted and selected flags call
 * _stateDidChange only on a real change and combine into the state bitmask.
 */
#include "platform/ui/UIControl.h"

void UIControl::_addTarget(UITargetAction targetAction, UIControlEvents events) {
    // A registration equal to an existing one merges its mask into it and keeps the first
    // registration's place in the sending order.
    for (auto& registration : targets_) {
        if (registration.targetAction == targetAction) {
            registration.events = registration.events | events;
            return;
        }
    }
    targets_.push_back({std::move(targetAction), events});
}

void UIControl::removeTarget(const void* target, UIControlEvents events) {
    for (auto& registration : targets_) {
        // A null target matches every registration; only the bits in `events` are cleared from
        // matching ones.
        if (!target || registration.targetAction.hasTarget(target)) {
            registration.events = static_cast<UIControlEvents>(registration.events & ~events);
        }
    }
    // Registrations left with no events are dropped, e.g. removing TouchDown from one registered
    // for TouchDown alone removes it.
    std::erase_if(targets_,
                  [](const Registration& registration) { return registration.events == 0; });
}

UIControlEvents UIControl::allControlEventsForTarget(const void* target) const {
    unsigned events = 0;
    for (const auto& registration : targets_) {
        if (registration.targetAction.hasTarget(target)) {
            // Combines the masks of every registration of that target; 0 when it has none.
            events |= registration.events;
        }
    }
    return static_cast<UIControlEvents>(events);
}

void UIControl::sendActionsForControlEvents(UIControlEvents events, const UIEvent* event) {
    // Holds a strong reference to the control for the whole loop and passes it to every send.
    const auto self = shared_from_this();
    // An action may add or remove targets: send to those registered when the event happened.
    for (const auto& registration : std::vector(targets_)) {
        // Any overlapping bit is enough: firing TouchDown | ValueChanged reaches a registration
        // for ValueChanged alone.
        if (registration.events & events) {
            registration.targetAction.send(self, event);
        }
    }
}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        _stateDidChange();
    }
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        _stateDidChange();
    }
}

void UIControl::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        _stateDidChange();
    }
}

UIControlState UIControl::state() const {
    // Normal is 0, so flags simply add up: highlighted and selected gives 5.
    unsigned state = UIControlStateNormal;
    if (highlighted_) {
        state |= UIControlStateHighlighted;
    }
    if (!enabled_) {
        state |= UIControlStateDisabled;
    }
    if (selected_) {
        state |= UIControlStateSelected;
    }
    return static_cast<UIControlState>(state);
}
