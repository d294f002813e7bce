#pragma once

#include <functional>
#include <memory>
#include <utility>

// A continuation that holds its object weakly: once the object is gone it does nothing, else it
// calls fn(object, args...). Screens hand these to promises, timers and observers so that work
// finishing after the screen is released never touches it.
template <typename T, typename Fn>
auto weakly(std::weak_ptr<T> object, Fn fn) {
    return [object = std::move(object), fn = std::move(fn)](auto&&... args) {
        if (const auto strong = object.lock()) {
            std::invoke(fn, *strong, std::forward<decltype(args)>(args)...);
        }
    };
}

template <typename T, typename Fn>
auto weakly(const std::shared_ptr<T>& object, Fn fn) {
    return weakly(std::weak_ptr<T>(object), std::move(fn));
}

// The same for a continuation that answers: once the object is gone it answers absent(args...).
template <typename T, typename Absent, typename Fn>
auto weaklyOr(const std::shared_ptr<T>& object, Absent absent, Fn fn) {
    return [object = std::weak_ptr<T>(object), absent = std::move(absent),
            fn = std::move(fn)](auto&&... args) {
        if (const auto strong = object.lock()) {
            return std::invoke(fn, *strong, std::forward<decltype(args)>(args)...);
        }
        return absent(std::forward<decltype(args)>(args)...);
    };
}
