#pragma once

#include "platform/ui/UIScrollView.h"

// Horizontal pages of a scroll view, each as wide as its bounds.

// The page nearest the horizontal content offset; 0 for a view without width.
long centeredPage(const UIScrollView& scrollView);
// Scrolls to (page x width, 0).
void setCenteredPage(UIScrollView& scrollView, long page, bool animated);
void setCenteredPage(UIScrollView& scrollView, long page);
