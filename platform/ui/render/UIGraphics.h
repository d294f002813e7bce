#pragma once

#include <memory>

#include "platform/ui/CGContext.h"
#include "platform/ui/UIImage.h"

// Bitmap image contexts, as the platform's functions of these names: a stack of bitmaps, the
// top one current. A scale of 0 is the main screen's. A size without area makes a context in
// which nothing can be drawn: no current context and no image, logged, until it is ended.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// Not opaque, at scale 1.
void UIGraphicsBeginImageContext(CGSize size);
// Nothing when no image context is open.
CGContext* UIGraphicsGetCurrentContext();
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
