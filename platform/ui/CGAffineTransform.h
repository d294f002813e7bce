#pragma once

#include "platform/foundation/CGGeometry.h"

// A 2-D affine transform acting on row vectors: [x y 1] * [a b 0; c d 0; tx ty 1].
struct CGAffineTransform {
    CGFloat a = 1;
    CGFloat b = 0;
    CGFloat c = 0;
    CGFloat d = 1;
    CGFloat tx = 0;
    CGFloat ty = 0;
    bool operator==(const CGAffineTransform&) const = default;
};

inline constexpr CGAffineTransform CGAffineTransformIdentity{};

CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty);
CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy);
// Positive angles (radians) turn from the x axis towards the y axis (clockwise on screen).
CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle);
// `t1` then `t2`.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2);
// Each of these applies its operation before `t`.
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty);
CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy);
CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat angle);
// A transform that cannot be inverted is answered unchanged.
CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t);
bool CGAffineTransformIsIdentity(const CGAffineTransform& t);

CGPoint CGPointApplyAffineTransform(const CGPoint& point, const CGAffineTransform& t);
CGSize CGSizeApplyAffineTransform(const CGSize& size, const CGAffineTransform& t);
// The smallest rectangle holding the transformed corners of `rect`.
CGRect CGRectApplyAffineTransform(const CGRect& rect, const CGAffineTransform& t);
