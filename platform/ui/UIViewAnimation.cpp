/*
 * Runs animation blocks and turns the value changes made inside them into layer animations. run
 * pushes a group onto a shared stack of open blocks, runs the block at once, pops it, then
 * schedules its end. While a block is open, noteChange builds an animation from the innermost
 * block's parameters and adds the view to that block's record. Each group's completion runs once:
 * at delay + duration with true, or earlier with false when one of its layer animations stops
 * unfinished. All state sits in one function-local static that registers clearRecorded with
 * SharedInstanceRegistry on first use.
 */
#include "platform/ui/UIViewAnimation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIScheduler.h"
#include "platform/ui/UIView.h"

namespace {

// One running animation block: runs its completion exactly once.
class AnimationGroup : public std::enable_shared_from_this<AnimationGroup> {
  public:
    // Keeps its own copy of the parameters, so noteChange can read them after run's argument is
    // gone. record is an index into the shared records vector.
    AnimationGroup(UIViewAnimation::Parameters parameters, std::size_t record,
                   std::function<void(bool)> completion)
        : parameters_(parameters), record_(record), completion_(std::move(completion)) {}

    const UIViewAnimation::Parameters& parameters() const { return parameters_; }
    // The index of its record.
    std::size_t record() const { return record_; }

    // shared_from_this needs the group to be owned by a shared_ptr, which run's make_shared
    // provides. After run pops the group, the scheduled lambda's strong reference keeps it alive.
    // For example, delay 0.2 and duration 0.3 give _finish(true) at 0.5.
    void scheduleEnd() {
        end_ = UIScheduler::after(parameters_.delay + parameters_.duration, "view animation end",
                                  [self = shared_from_this()] { self->_finish(true); });
    }

    // A layer animation of this block was removed before its end.
    void stoppedEarly() { _finish(false); }

  private:
    // done_ makes the timer and the early stop mutually exclusive: whichever comes first wins.
    // done_ is set before the completion runs, so a stop reported from inside the completion
    // returns here. Cancelling end_ means an early stop also drops the pending timed finish.
    void _finish(bool finished) {
        if (done_) {
            return;
        }
        done_ = true;
        end_.cancel();
        if (const auto completion = std::move(completion_)) {
            completion(finished);
        }
    }

    UIViewAnimation::Parameters parameters_;
    std::size_t record_;
    std::function<void(bool)> completion_;
    Cancellation end_;
    bool done_ = false;
};

// open is a stack of nested run calls. withoutAnimation counts nested performWithoutAnimation
// calls. records grows by one per run until clearRecorded empties it.
struct AnimationState {
    std::vector<std::shared_ptr<AnimationGroup>> open;  // innermost last
    int withoutAnimation = 0;
    std::vector<UIViewAnimationRecord> records;
};

// The lambda initialiser runs once, on the first call, so the registration happens exactly once.
AnimationState& state() {
    static AnimationState animationState = [] {
        SharedInstanceRegistry::add(&UIViewAnimation::clearRecorded);
        return AnimationState{};
    }();
    return animationState;
}

// Bits 16 and 17 hold the curve. For example, UIViewAnimationOptionCurveEaseOut is 2 << 16, and
// (options >> 16) & 3 gives 2, which maps to EaseOut. A zero field gives EaseInEaseOut.
CAMediaTimingFunctionName timingOf(UIViewAnimationOptions options) {
    switch ((options >> 16) & 3u) {
        case 1:
            return CAMediaTimingFunctionName::EaseIn;
        case 2:
            return CAMediaTimingFunctionName::EaseOut;
        case 3:
            return CAMediaTimingFunctionName::Linear;
        default:
            return CAMediaTimingFunctionName::EaseInEaseOut;
    }
}

// Tries key, then key-1, key-2, and so on, until no animation sits under the name. If "opacity"
// and "opacity-1" are taken, the result is "opacity-2". Earlier animations therefore keep running
// alongside the new one.
std::string freeKey(const CALayer& layer, const std::string& key) {
    std::string candidate = key;
    for (int n = 1; layer.animationForKey(candidate); ++n) {
        candidate = key + "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

bool UIViewAnimationRecord::changed(const UIView& view) const {
    for (const auto& weak : views) {
        // A view that has been destroyed locks to null and never matches.
        if (weak.lock().get() == &view) {
            return true;
        }
    }
    return false;
}

namespace UIViewAnimation {

void run(const Parameters& parameters, const std::function<void()>& animations,
         std::function<void(bool finished)> completion) {
    auto& animationState = state();
    animationState.records.push_back({parameters.duration,
                                      parameters.delay,
                                      parameters.springDamping,
                                      parameters.initialSpringVelocity,
                                      parameters.options,
                                      Clock::current().now(),
                                      {}});
    // size() - 1 is the record pushed just above.
    auto group = std::make_shared<AnimationGroup>(parameters, animationState.records.size() - 1,
                                                  std::move(completion));
    // Nested run calls push above this group, and noteChange uses back(), so each change is
    // credited to the innermost block.
    animationState.open.push_back(group);
    if (animations) {
        animations();
    }
    animationState.open.pop_back();
    group->scheduleEnd();
}

void performWithoutAnimation(const std::function<void()>& actions) {
    // Undone even when the actions throw (a list's programming error inside a layout).
    struct Without {
        Without() { ++state().withoutAnimation; }
        ~Without() { --state().withoutAnimation; }
        Without(const Without&) = delete;
        Without& operator=(const Without&) = delete;
    } without;
    if (actions) {
        actions();
    }
}

void noteChange(UIView& view, CALayer& layer, const std::string& key, CAAnimationValue from,
                CAAnimationValue to) {
    auto& animationState = state();
    // Outside every block, or inside performWithoutAnimation, the value simply changes, with no
    // animation and no record.
    if (animationState.open.empty() || animationState.withoutAnimation > 0) {
        return;
    }
    const auto& group = animationState.open.back();
    const Parameters& parameters = group->parameters();
    // A zero or negative duration adds no animation and leaves the view out of the record.
    if (parameters.duration <= 0) {
        return;
    }
    std::shared_ptr<CABasicAnimation> animation;
    if (parameters.springDamping) {
        auto spring = CASpringAnimation::animationWithKeyPath(key);
        spring->settleWithin(parameters.duration, *parameters.springDamping);
        spring->initialVelocity = parameters.initialSpringVelocity.value_or(0);
        animation = spring;
    } else {
        animation = CABasicAnimation::animationWithKeyPath(key);
        animation->timingFunction = timingOf(parameters.options);
    }
    // A value already moving starts from where it is drawn, not from its old model value.
    animation->fromValue = layer.presentationValue(key, std::move(from));
    animation->toValue = std::move(to);
    animation->duration = parameters.duration;
    animation->beginTime = parameters.delay;
    // While it waits for its delay the old value shows.
    animation->fillMode = CAFillMode::Backwards;
    // The weak reference stops the layer animation from keeping the group alive. Once the group
    // has finished and been released, lock fails and the stop is ignored.
    std::weak_ptr<AnimationGroup> weakGroup = group;
    animation->didStop = [weakGroup](bool finished) {
        const auto owner = weakGroup.lock();
        // A stop that finished normally is left to the scheduled end.
        if (owner && !finished) {
            owner->stoppedEarly();
        }
    };
    const bool replaces = parameters.options & UIViewAnimationOptionBeginFromCurrentState;
    // With BeginFromCurrentState, the same key replaces the running animation. Otherwise freeKey
    // keeps both.
    layer.addAnimation(animation, replaces ? key : freeKey(layer, key));

    // clearRecorded can empty records while a block is open, which leaves the index out of range.
    if (group->record() >= animationState.records.size()) {
        return;
    }
    auto& record = animationState.records[group->record()];
    // Each view is listed at most once per record.
    if (!record.changed(view)) {
        record.views.push_back(std::static_pointer_cast<UIView>(view.weak_from_this().lock()));
    }
}

const std::vector<UIViewAnimationRecord>& recorded() {
    return state().records;
}

void clearRecorded() {
    state().records.clear();
}

}  // namespace UIViewAnimation
