#pragma once

class UIView;

// The small constraint solver behind UIView::layoutSubviews: no general solver, but what nibs
// and visual formats here need. Each subview that does not translate its autoresizing mask is
// placed, one axis at a time (horizontal first, so a label's height can follow its width), from
// the active constraints that tie it to its superview, to a sibling (at the sibling's current
// frame) or to a fixed size. Per edge, centre and size, the equal constraint of highest priority
// wins; two edges of higher priority than a size constraint give the size, except that a view
// with an intrinsic size and no size constraint keeps it when either edge is below required (so a
// sibling hung from another at 999 moves it without resizing it, and content beats optional
// edges); a view without a size constraint keeps its intrinsic size, else its current one;
// inequalities then push the result into range. Sizes are never negative. Passes repeat until no
// view moves, so chains of siblings settle whatever the order of the subviews.
namespace ConstraintLayout {
void placeSubviews(UIView& superview);
}  // namespace ConstraintLayout
