#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIGeometry.h"

class UIView;

// How the platform moves whole screens: a push slides the new screen in from the right over the
// old one, which moves left a third of the way, and a pop reverses it; a modal presentation
// slides up from the bottom (or fades in) and its dismissal reverses it. The arriving view is laid
// out where it starts before anything animates, so only the move itself is drawn in between.
// Touches wait while a move runs.
namespace UIScreenTransition {

inline constexpr double kNavigationDuration = 0.35;
inline constexpr double kModalDuration = 0.3;

// Holds touches back until the answer is released (the transition's end holds it).
[[nodiscard]] std::shared_ptr<void> holdTouches();
// Whether a hold from holdTouches is still alive.
bool isHoldingTouches();

// Lays `view` out as it is now, outside any animation block, so no animation starts from a
// frame that was never laid out.
void layOutAtStart(UIView& view);

// A push (`popping` false) or a pop within `container`: `arriving` and `leaving` fill it. Both
// end in place with no transform; the caller takes `leaving` away when the move ends.
void slide(UIView& container, UIView* leaving, UIView& arriving, bool popping);

enum class ModalStyle { CoverVertical, CrossDissolve };
// A presented view comes in (`appearing`) or goes out over what it covers.
void modal(UIView& view, ModalStyle style, bool appearing);
// Puts a view moved by `slide` or by `modal` in `style` back in place, drawn whole.
void reset(UIView& view, ModalStyle style = ModalStyle::CoverVertical);

}  // namespace UIScreenTransition
