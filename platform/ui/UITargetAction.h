#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/NSObject.h"

class UIEvent;

// A target held weakly and one of its member functions, as controls, gesture recognizers and bar
// items keep them. The function takes nothing, the sender, or the sender and the event (a
// `const UIEvent*`, nullptr for actions sent without one); the sender as a shared_ptr or a pointer
// to the sender's class or a base of it (a sender of another class gives nullptr). Two are equal
// when they name the same target object and the same member function.
class UITargetAction {
  public:
    template <typename T, typename C, typename R, typename... Args>
    static UITargetAction make(const std::shared_ptr<T>& target, R (C::*action)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "the action must be a member of the target");
        static_assert(sizeof...(Args) <= 2, "an action takes nothing, the sender or both");
        UITargetAction targetAction;
        targetAction.target_ = target;
        targetAction.targetIdentity_ = static_cast<const void*>(target.get());
        targetAction.action_ = NSSelectorKey(action);
        std::weak_ptr<T> weakTarget = target;
        targetAction.invoke_ = [weakTarget, action](const std::shared_ptr<NSObject>& sender,
                                                    const UIEvent* event) {
            const auto strongTarget = weakTarget.lock();
            if (!strongTarget) {
                return false;
            }
            if constexpr (sizeof...(Args) == 0) {
                (strongTarget.get()->*action)();
            } else if constexpr (sizeof...(Args) == 1) {
                (strongTarget.get()->*action)(_senderAs<Args...>(sender));
            } else {
                _sendWithEvent<Args...>(*strongTarget, action, sender, event);
            }
            return true;
        };
        return targetAction;
    }

    bool operator==(const UITargetAction& other) const {
        return targetIdentity_ == other.targetIdentity_ && action_ == other.action_;
    }
    bool hasTarget(const void* target) const { return targetIdentity_ == target; }
    std::shared_ptr<void> target() const { return target_.lock(); }

    // Sends the action; answers false when the target is gone.
    bool send(const std::shared_ptr<NSObject>& sender, const UIEvent* event = nullptr) const {
        return invoke_(sender, event);
    }

  private:
    template <typename Sender, typename Event, typename T, typename Action>
    static void _sendWithEvent(T& target, Action action, const std::shared_ptr<NSObject>& sender,
                               const UIEvent* event) {
        static_assert(std::is_same_v<Event, const UIEvent*>, "the event comes as const UIEvent*");
        (target.*action)(_senderAs<Sender>(sender), event);
    }

    template <typename Parameter>
    static std::decay_t<Parameter> _senderAs(const std::shared_ptr<NSObject>& sender) {
        using Wanted = std::decay_t<Parameter>;
        if constexpr (std::is_pointer_v<Wanted>) {
            return dynamic_cast<Wanted>(sender.get());
        } else {
            return std::dynamic_pointer_cast<typename Wanted::element_type>(sender);
        }
    }

    std::weak_ptr<void> target_;
    const void* targetIdentity_ = nullptr;
    std::string action_;
    std::function<bool(const std::shared_ptr<NSObject>&, const UIEvent*)> invoke_;
};
