#pragma once

#include <memory>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// A picture of the view and its subviews as they are now: an opaque image (black where nothing
// is drawn) of the view's bounds at the main screen's scale. Nothing (logged) for a view without
// area.
std::shared_ptr<UIImage> captureImage(UIView& view);
