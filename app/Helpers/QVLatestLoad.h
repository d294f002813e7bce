#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// Numbers the loads an owner starts so that only the latest one continues: the continuations
// wrapped for a load do nothing once a later load has started, or once the owner (and this
// object with it) is gone.
//
//     latest_.start();
//     ... .then(latest_.continuation(weakly(self, [](Screen& screen, ...) { ... })));
class QVLatestLoad {
  public:
    // Starts a load: every load before it is overtaken.
    void start() { ++*latest_; }

    // `fn` for the load started last.
    template <typename Fn>
    auto continuation(Fn fn) const {
        return [latest = std::weak_ptr<const std::uint64_t>(latest_), load = *latest_,
                fn = std::move(fn)](auto&&... args) {
            if (const auto now = latest.lock(); now && *now == load) {
                std::invoke(fn, std::forward<decltype(args)>(args)...);
            }
        };
    }

    // The same for a continuation that answers: an overtaken one answers overtaken(args...).
    template <typename Overtaken, typename Fn>
    auto continuationOr(Overtaken overtaken, Fn fn) const {
        return [latest = std::weak_ptr<const std::uint64_t>(latest_), load = *latest_,
                overtaken = std::move(overtaken), fn = std::move(fn)](auto&&... args) {
            if (const auto now = latest.lock(); now && *now == load) {
                return std::invoke(fn, std::forward<decltype(args)>(args)...);
            }
            return overtaken(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
};
