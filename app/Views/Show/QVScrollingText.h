#pragma once

#include "platform/foundation/CGGeometry.h"

class UILabel;
class UIScrollView;

// Sizes `label`, the one content of `scrollView`, to its text at the scroll view's width and
// makes that, with `bottomSpacing` below it, the scroll view's content; answers the text's height.
CGFloat QVFitTextInScrollView(UIScrollView& scrollView, UILabel& label, CGFloat bottomSpacing = 0);
