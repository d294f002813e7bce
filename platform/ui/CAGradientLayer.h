#pragma once

#include <vector>

#include "platform/ui/CALayer.h"

// A layer filled with a linear gradient between two points given in units of its bounds.
class CAGradientLayer : public CALayer {
  public:
    static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }

    std::vector<CGColorRef> colors;
    // Empty: spread evenly.
    std::vector<CGFloat> locations;
    CGPoint startPoint = {0.5, 0};
    CGPoint endPoint = {0.5, 1};

    void drawInContext(CGContext& context) override;
};
