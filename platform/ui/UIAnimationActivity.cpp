#include "platform/ui/UIAnimationActivity.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

// The labels under which UIScheduler keeps the ends of motion.
constexpr const char* kMotionEnds[] = {"layer animation end", "view animation end", "presentation",
                                       "dismissal", "navigation"};

bool animatesIn(const CALayer& layer) {
    if (layer.hidden) {
        return false;
    }
    // A layer fading out has a model opacity of 0 but is still drawn.
    if (layer.isAnimating()) {
        return true;
    }
    if (layer.opacity <= 0) {
        return false;
    }
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
                       [](const auto& sublayer) { return animatesIn(*sublayer); });
}

}  // namespace

namespace UIAnimationActivity {

bool isAnimatingOnScreen() {
    const auto windows = UIApplication::sharedApplication().windows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const auto& window) { return animatesIn(*window->layer()); });
}

std::optional<double> finiteMotionEnd() {
    std::optional<double> end;
    for (const char* label : kMotionEnds) {
        if (const auto date = RunLoop::main().lastFireDate(label)) {
            end = std::max(end.value_or(*date), *date);
        }
    }
    return end;
}

}  // namespace UIAnimationActivity
