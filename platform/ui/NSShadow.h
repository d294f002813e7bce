#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/UIColor.h"

// A text shadow: offset right and down in points, blur radius, colour (none: a third of black).
struct NSShadow {
    std::shared_ptr<UIColor> shadowColor;
    CGSize shadowOffset;
    CGFloat shadowBlurRadius = 0;

    bool isEqual(const NSShadow& other) const;
};
