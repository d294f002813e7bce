#pragma once

#include "platform/foundation/CGGeometry.h"

class UILabel;
class UIScrollView;

// Sizes `label`, the one content of `scrollView`, to its text at the scroll view's width and
// makes that the scroll view's content; answers the content's height.
CGFloat QVFitTextInScrollView(UIScrollView& scrollView, UILabel& label);
