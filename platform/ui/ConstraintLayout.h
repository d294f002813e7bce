#pragma once

#include <optional>

#include "platform/foundation/CGGeometry.h"

class UIView;

// Places the subviews of a view that do not translate their autoresizing masks, from the active
// constraints that tie them to the view, to each other, to siblings that keep their frames, or
// to fixed sizes: those installed on the view, its ancestors and its subviews. One axis at a
// time, horizontal first, so a label's height follows the width it was given; each axis is one
// LayoutSolver system. A view's intrinsic size joins it as two inequalities at its hugging and
// compression-resistance priorities; sizes stay non-negative unless a required constraint says
// otherwise; what nothing decides keeps its current value. A required constraint that cannot
// hold with the others is logged once, naming them, and kept at the lowest priority.
namespace ConstraintLayout {
void placeSubviews(UIView& superview);
// The smallest height of `superview` at its width that its constrained subviews' constraints
// allow, placing them across on the way (nothing is placed down); none without such subviews.
std::optional<CGFloat> fittingHeight(UIView& superview);
}  // namespace ConstraintLayout
