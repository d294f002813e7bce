#pragma once

#include "platform/ui/CGAffineTransform.h"

// A 3-D transform acting on row vectors [x y z w], like CGAffineTransform with a z axis and a
// perspective row (m34 is the usual perspective term).
struct CATransform3D {
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    bool operator==(const CATransform3D&) const = default;
};

inline constexpr CATransform3D CATransform3DIdentity{};

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz);
// A turn of `angle` radians about the axis (x, y, z); a zero axis gives the identity.
CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
// `a` then `b`.
CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b);
// Each of these applies its operation before `t`.
CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz);
CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y,
                                  CGFloat z);
bool CATransform3DIsIdentity(const CATransform3D& t);

CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& t);
// Whether `t` only moves points within the plane (no z, no perspective).
bool CATransform3DIsAffine(const CATransform3D& t);
// The plane part of `t`: what a flat drawing of the layer shows (depth and perspective dropped).
CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t);
