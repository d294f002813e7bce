#pragma once

#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

// The identity of a member function (a selector): its type and its bits.
template <typename Member>
std::string NSSelectorKey(Member member) {
    std::string key = typeid(Member).name();
    char bits[sizeof member];
    std::memcpy(bits, &member, sizeof member);
    return key.append(bits, sizeof member);
}

// The root of the UI kit's objects with identity: views, layers, controllers, recognizers and
// bar items. It describes itself and performs its own member functions later, on the main run
// loop, until cancelled (the object is held weakly meanwhile: once it is gone, nothing runs).
class NSObject : public std::enable_shared_from_this<NSObject> {
  public:
    virtual ~NSObject() = default;

    // This object as its own class; it must be owned by a shared_ptr.
    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <typename T>
    std::shared_ptr<const T> sharedAs() const {
        return std::static_pointer_cast<const T>(shared_from_this());
    }

    // Sent by the nib loader to the objects it made, once every object of the nib exists and
    // every outlet is connected (never to the nib's owner).
    virtual void awakeFromNib() {}

    // What categories keep on this object under keys of their own (the runtime's associated
    // objects); released with the object.
    std::map<const void*, std::any> associatedObjects;

    // The class and address, as the platform describes objects ("<CAShapeLayer: 0x...>").
    std::string description() const;

    // Runs `selector` on this object `delay` seconds from now (0: on a later turn).
    template <typename T>
    void performSelector(void (T::*selector)(), double delay) {
        _performLater(NSSelectorKey(selector), delay, [selector](NSObject& object) {
            if (auto* target = dynamic_cast<T*>(&object)) {
                (target->*selector)();
            }
        });
    }
    // Cancels every pending perform of `target`, or only those of `selector`.
    static void cancelPreviousPerformRequestsWithTarget(const NSObject* target);
    template <typename T>
    static void cancelPreviousPerformRequestsWithTarget(const NSObject* target,
                                                        void (T::*selector)()) {
        _cancelPerforms(target, NSSelectorKey(selector));
    }

  private:
    void _performLater(std::string selector, double delay, std::function<void(NSObject&)> perform);
    static void _cancelPerforms(const NSObject* target, const std::string* selector);
    static void _cancelPerforms(const NSObject* target, const std::string& selector) {
        _cancelPerforms(target, &selector);
    }
};
