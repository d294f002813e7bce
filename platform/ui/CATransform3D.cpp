/*
 * Builds and combines 4x4 transforms that act on row vectors. The Make functions start from the
 * identity and set only the entries their operation needs, and Concat multiplies two matrices.
 * Translate, Scale and Rotate put the new operation's matrix on the left, so it acts before the
 * given transform. The affine helpers move a 2-D transform into and out of the upper-left and
 * bottom-row entries, leaving depth and perspective at their identity values.
 */
#include "platform/ui/CATransform3D.h"

#include <cmath>

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz) {
    CATransform3D t;
    // With row vectors the offsets sit in the bottom row: [x y z 1] picks up m41, m42 and m43
    // through its last term.
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz) {
    CATransform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
    // The axis is normalised first, so (0, 0, 5) turns exactly like (0, 0, 1).
    const CGFloat length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) {
        return CATransform3DIdentity;
    }
    x /= length;
    y /= length;
    z /= length;
    const CGFloat c = std::cos(angle);
    const CGFloat s = std::sin(angle);
    const CGFloat k = 1 - c;
    CATransform3D t;
    // This is the axis-angle rotation for row vectors. A quarter turn about z (c = 0, s = 1, k =
    // 1) gives m11 = 0, m12 = 1, m21 = -1, m22 = 0, so [1 0 0] maps to [0 1 0] and the x axis
    // turns to the y axis.
    t.m11 = c + k * x * x;
    t.m12 = k * x * y + s * z;
    t.m13 = k * x * z - s * y;
    t.m21 = k * x * y - s * z;
    t.m22 = c + k * y * y;
    t.m23 = k * y * z + s * x;
    t.m31 = k * x * z + s * y;
    t.m32 = k * y * z - s * x;
    t.m33 = c + k * z * z;
    return t;
}

CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b) {
    const CGFloat left[4][4] = {{a.m11, a.m12, a.m13, a.m14},
                                {a.m21, a.m22, a.m23, a.m24},
                                {a.m31, a.m32, a.m33, a.m34},
                                {a.m41, a.m42, a.m43, a.m44}};
    const CGFloat right[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                                 {b.m21, b.m22, b.m23, b.m24},
                                 {b.m31, b.m32, b.m33, b.m34},
                                 {b.m41, b.m42, b.m43, b.m44}};
    CGFloat product[4][4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) {
                // product = left x right. A row vector meets `a` first, so `a` acts before `b`.
                product[row][column] += left[row][k] * right[k][column];
            }
        }
    }
    return {product[0][0], product[0][1], product[0][2], product[0][3],
            product[1][0], product[1][1], product[1][2], product[1][3],
            product[2][0], product[2][1], product[2][2], product[2][3],
            product[3][0], product[3][1], product[3][2], product[3][3]};
}

CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz) {
    // The translation is the left factor, so it moves points before `t` transforms them.
    return CATransform3DConcat(CATransform3DMakeTranslation(tx, ty, tz), t);
}

CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz) {
    return CATransform3DConcat(CATransform3DMakeScale(sx, sy, sz), t);
}

CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y,
                                  CGFloat z) {
    return CATransform3DConcat(CATransform3DMakeRotation(angle, x, y, z), t);
}

bool CATransform3DIsIdentity(const CATransform3D& t) {
    return t == CATransform3DIdentity;
}

CATransform3D CATransform3DMakeAffineTransform(const CGAffineTransform& t) {
    CATransform3D result;
    result.m11 = t.a;
    result.m12 = t.b;
    result.m21 = t.c;
    result.m22 = t.d;
    result.m41 = t.tx;
    result.m42 = t.ty;
    return result;
}

bool CATransform3DIsAffine(const CATransform3D& t) {
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 &&
           t.m33 == 1 && t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t) {
    return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42};
}
