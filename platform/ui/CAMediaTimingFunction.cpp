#include "platform/ui/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace {

struct ControlPoints {
    double x1, y1, x2, y2;
};

ControlPoints controlPointsOf(CAMediaTimingFunctionName name) {
    switch (name) {
        case CAMediaTimingFunctionName::Default:
            return {0.25, 0.1, 0.25, 1};
        case CAMediaTimingFunctionName::EaseIn:
            return {0.42, 0, 1, 1};
        case CAMediaTimingFunctionName::EaseOut:
            return {0, 0, 0.58, 1};
        case CAMediaTimingFunctionName::EaseInEaseOut:
            return {0.42, 0, 0.58, 1};
        case CAMediaTimingFunctionName::Linear:
            break;
    }
    return {0, 0, 1, 1};
}

// One coordinate of the curve with end points 0 and 1 and inner control values p1, p2.
double bezier(double p1, double p2, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

double bezierSlope(double p1, double p2, double s) {
    const double r = 1 - s;
    return 3 * r * r * p1 + 6 * r * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

double CAMediaTimingFunctionApply(CAMediaTimingFunctionName name, double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    const ControlPoints c = controlPointsOf(name);
    if (name == CAMediaTimingFunctionName::Linear) {
        return progress;
    }
    // The curve's x grows monotonically, so Newton's steps find the parameter for `progress`
    // quickly; bisection takes over where the slope is too flat for them.
    double s = progress;
    for (int step = 0; step < 8; ++step) {
        const double error = bezier(c.x1, c.x2, s) - progress;
        const double slope = bezierSlope(c.x1, c.x2, s);
        if (std::abs(error) < 1e-7) {
            return bezier(c.y1, c.y2, s);
        }
        if (std::abs(slope) < 1e-6) {
            break;
        }
        s = std::clamp(s - error / slope, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    s = progress;
    for (int step = 0; step < 40; ++step) {
        const double x = bezier(c.x1, c.x2, s);
        if (std::abs(x - progress) < 1e-7) {
            break;
        }
        (x < progress ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(c.y1, c.y2, s);
}
