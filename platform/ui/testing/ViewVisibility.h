#pragma once

#include "platform/ui/UIView.h"

// Whether a person can see a view: neither it nor a superview is hidden or almost transparent
// (alpha below 0.01, as hit-testing counts it), and the tree's root is a visible window.
enum class ViewVisibility { Visible, Hidden, Transparent, NotOnScreen };

ViewVisibility visibilityOf(const UIView& view);
