#pragma once

#include <functional>
#include <memory>
#include <vector>

// One command of the lock screen and headphones. Targets are held weakly: a target that is gone
// is never called (and is dropped), so a released player cannot be reached through the
// process-wide centre even if it never removed itself.
class MPRemoteCommand {
  public:
    bool enabled = false;

    template <typename T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        targets_.push_back(
            {std::static_pointer_cast<const void>(target).get(), weak, [weak, action] {
                 if (const auto strong = weak.lock()) {
                     ((*strong).*action)();
                 }
             }});
    }
    // Removes every action of `target`.
    void removeTarget(const void* target);
    std::size_t targetCount() const;

    // What the system does when the command is used: each live target's action runs, only while
    // the command is enabled. Answers whether any ran.
    bool trigger();

  private:
    struct Target {
        const void* identity;
        std::weak_ptr<const void> alive;
        std::function<void()> action;
    };
    std::vector<Target> targets_;

    void _dropGone();
};

class MPRemoteCommandCenter {
  public:
    static MPRemoteCommandCenter& sharedCommandCenter();

    MPRemoteCommand playCommand;
    MPRemoteCommand pauseCommand;
    MPRemoteCommand togglePlayPauseCommand;
    MPRemoteCommand skipForwardCommand;
    MPRemoteCommand skipBackwardCommand;
};
