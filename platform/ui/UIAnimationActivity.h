#pragma once

#include <optional>

// What moves on screen, for the host: its screen feed draws often while something does, and its
// `idle` waits for finite motion to end.
namespace UIAnimationActivity {

// Whether a layer drawn in a visible window has an animation that has not ended (endless ones
// included) at the clock's now.
bool isAnimatingOnScreen();

// The clock time by which every finite animation (layer and view animations) and every
// controller transition (presentation, dismissal, navigation) now waiting has ended; none when
// none is. Endless animations never end and are not counted.
std::optional<double> finiteMotionEnd();

}  // namespace UIAnimationActivity
