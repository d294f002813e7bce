#pragma once

#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"

// A one-point-square image at scale 1 filled with `color`; buttons stretch it to their size.
// No colour gives a clear point.
std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color);
