#pragma once

#include <algorithm>
#include <vector>

#include "platform/foundation/CGGeometry.h"

enum class CGLineCap { Butt, Round, Square };
enum class CGLineJoin { Miter, Round, Bevel };

// How a path's outline is drawn.
struct CGStrokeStyle {
    CGFloat lineWidth = 1;
    CGLineCap lineCap = CGLineCap::Butt;
    CGLineJoin lineJoin = CGLineJoin::Miter;
    CGFloat miterLimit = 10;
    // Lengths of painted and unpainted stretches in turn; empty for a solid line.
    std::vector<CGFloat> dashPattern;
    CGFloat dashPhase = 0;

    // How far past its path the outline may paint: miter joins up to their limit, caps and
    // other joins within a line's width.
    CGFloat reach() const {
        return lineWidth * (lineJoin == CGLineJoin::Miter ? std::max<CGFloat>(miterLimit, 1) : 1);
    }
    bool operator==(const CGStrokeStyle&) const = default;
};
