#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The resets of every shared instance used so far. Tests run them all between cases, so each
// case starts from first use again; the app itself never calls them.
class SharedInstanceRegistry {
  public:
    using Reset = void (*)();

    // Adds `reset` the first time it is called with it; later calls do nothing. Safe from any
    // thread.
    static void add(Reset reset);
    // Runs every reset, the latest added first (a later instance may hold an earlier one).
    static void resetAll();
};

// One process-wide instance of T, made on first use, which also registers its reset. `Tag` tells
// apart two shared instances of one type.
template <typename T, typename Tag = T>
class SharedInstance {
  public:
    // The instance, made by `make` (a callable answering std::shared_ptr<T>) when there is none.
    template <typename Make>
    static const std::shared_ptr<T>& get(Make&& make) {
        auto& instance = storage();
        if (!instance) {
            SharedInstanceRegistry::add(&reset);
            instance = std::forward<Make>(make)();
        }
        return instance;
    }
    static const std::shared_ptr<T>& get() requires std::default_initializable<T> {
        return get([] { return std::make_shared<T>(); });
    }

    // The instance when one has been made, else null; makes none.
    static std::shared_ptr<T> existing() { return storage(); }

    // Puts `instance` in place of the made one until the next reset.
    static void set(std::shared_ptr<T> instance) {
        SharedInstanceRegistry::add(&reset);
        std::swap(storage(), instance);
    }

    // Drops the instance; the next get makes a new one.
    static void reset() {
        // Released after the slot is empty, so a destructor that asks for it makes a fresh one.
        std::shared_ptr<T> dropped = std::move(storage());
        storage() = nullptr;
    }

  private:
    static std::shared_ptr<T>& storage() {
        static std::shared_ptr<T> instance;
        return instance;
    }
};
