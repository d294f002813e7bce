#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// Listeners held weakly, told in the order they were added. Adding one twice keeps one
// registration; one that is gone is skipped and forgotten.
template <typename Listener>
class CastListeners {
  public:
    void add(const std::shared_ptr<Listener>& listener) {
        remove(listener.get());
        listeners_.push_back(listener);
    }

    void remove(const Listener* listener) {
        std::erase_if(listeners_, [listener](const auto& weak) {
            const auto held = weak.lock();
            return !held || held.get() == listener;
        });
    }

    std::size_t count() const {
        return static_cast<std::size_t>(
            std::count_if(listeners_.begin(), listeners_.end(),
                          [](const auto& weak) { return !weak.expired(); }));
    }

    // Calls `call` with each listener still alive; listeners may be added or removed meanwhile.
    template <typename Call>
    void forEach(const Call& call) const {
        for (const auto& weak : std::vector(listeners_)) {
            if (const auto listener = weak.lock()) {
                call(*listener);
            }
        }
    }

  private:
    std::vector<std::weak_ptr<Listener>> listeners_;
};
