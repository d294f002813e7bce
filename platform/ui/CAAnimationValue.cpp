/*
 * Blends, adds, reads and writes the values an animation works on, all held in the
 * CAAnimationValue variant. Interpolation visits both values together. When they hold the same
 * interpolable kind, it hands them to the Interpolation overloads; any other pair jumps from
 * `from` to `to` at fraction 0.5. Affine transforms are split by planePartsOf into PlaneParts and
 * rebuilt by transformOf, and reading or writing a named transform part goes through the same
 * split. Points, sizes and rectangles expose their named numbers through numberPart.
 */
#include "platform/ui/CAAnimationValue.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Linear blend: fraction 0 gives a, 1 gives b, and 0.25 between 0 and 8 gives 2. Fractions outside
// 0 to 1 extrapolate past either end.
CGFloat mix(CGFloat a, CGFloat b, double fraction) {
    return a + (b - a) * fraction;
}

// A plane transform as scale along x, shear-and-scale of the y row, turn, then translation.
struct PlaneParts {
    CGFloat scaleX = 1;
    CGFloat rowC = 0;  // the y row's x component once the turn is taken out (shear)
    CGFloat scaleY = 1;
    // Radians, as atan2 returns them in planePartsOf.
    CGFloat angle = 0;
    CGFloat tx = 0;
    CGFloat ty = 0;
};

// The x row's length is scaleX and its direction is the angle; the y row turned back by that angle
// gives rowC and scaleY. Non-affine transforms give nullopt. Example: a quarter turn (m11 0, m12
// 1, m21 -1, m22 0) gives scaleX 1, angle pi/2, rowC 0, scaleY 1.
std::optional<PlaneParts> planePartsOf(const CATransform3D& t) {
    if (!CATransform3DIsAffine(t)) {
        return std::nullopt;
    }
    PlaneParts parts;
    parts.scaleX = std::hypot(t.m11, t.m12);
    // A zero x row has no direction, so the angle is fixed at 0 and the y row is read unturned.
    parts.angle = parts.scaleX > 0 ? std::atan2(t.m12, t.m11) : 0;
    const CGFloat c = std::cos(parts.angle);
    const CGFloat s = std::sin(parts.angle);
    parts.rowC = t.m21 * c + t.m22 * s;
    parts.scaleY = -t.m21 * s + t.m22 * c;
    parts.tx = t.m41;
    parts.ty = t.m42;
    return parts;
}

// Reverses planePartsOf by turning the x row (scaleX, 0) and the y row (rowC, scaleY) through the
// angle, then setting the translation. Entries other than these six keep whatever CATransform3D's
// default construction gives them.
CATransform3D transformOf(const PlaneParts& parts) {
    const CGFloat c = std::cos(parts.angle);
    const CGFloat s = std::sin(parts.angle);
    CATransform3D t;
    t.m11 = parts.scaleX * c;
    t.m12 = parts.scaleX * s;
    t.m21 = parts.rowC * c - parts.scaleY * s;
    t.m22 = parts.rowC * s + parts.scaleY * c;
    t.m41 = parts.tx;
    t.m42 = parts.ty;
    return t;
}

CATransform3D mixTransforms(const CATransform3D& a, const CATransform3D& b, double fraction) {
    const auto from = planePartsOf(a);
    const auto to = planePartsOf(b);
    if (from && to) {
        // The turn takes the short way round.
        CGFloat turn = std::remainder(to->angle - from->angle, 2 * std::numbers::pi);
        return transformOf({mix(from->scaleX, to->scaleX, fraction),
                            mix(from->rowC, to->rowC, fraction),
                            mix(from->scaleY, to->scaleY, fraction), from->angle + turn * fraction,
                            mix(from->tx, to->tx, fraction), mix(from->ty, to->ty, fraction)});
    }
    // When either side is not affine, all 16 entries blend one by one, walked as consecutive
    // CGFloats starting at m11.
    CATransform3D t;
    const CGFloat* pa = &a.m11;
    const CGFloat* pb = &b.m11;
    CGFloat* out = &t.m11;
    for (int i = 0; i < 16; ++i) {
        out[i] = mix(pa[i], pb[i], fraction);
    }
    return t;
}

// Two nulls give null. Otherwise a null side takes the other side's RGB with alpha 0, so only
// alpha changes. For example, null to opaque red at fraction 0.5 gives red at alpha 0.5.
CGColorRef mixColors(const CGColorRef& a, const CGColorRef& b, double fraction) {
    if (!a && !b) {
        return nullptr;
    }
    // No colour fades as its counterpart made clear.
    const UIColor::RGBA from =
        a ? a->rgba() : UIColor::RGBA{b->rgba().red, b->rgba().green, b->rgba().blue, 0};
    const UIColor::RGBA to = b ? b->rgba() : UIColor::RGBA{from.red, from.green, from.blue, 0};
    return UIColor::colorWithRed(
        mix(from.red, to.red, fraction), mix(from.green, to.green, fraction),
        mix(from.blue, to.blue, fraction), mix(from.alpha, to.alpha, fraction));
}

// One overload per interpolable kind, each blending by the stored fraction. A rectangle reuses the
// point and size overloads and unwraps their variant results.
struct Interpolation {
    double fraction;
    CAAnimationValue operator()(CGFloat a, CGFloat b) const { return mix(a, b, fraction); }
    CAAnimationValue operator()(CGPoint a, CGPoint b) const {
        return CGPoint{mix(a.x, b.x, fraction), mix(a.y, b.y, fraction)};
    }
    CAAnimationValue operator()(CGSize a, CGSize b) const {
        return CGSize{mix(a.width, b.width, fraction), mix(a.height, b.height, fraction)};
    }
    CAAnimationValue operator()(const CGRect& a, const CGRect& b) const {
        return CGRect{std::get<CGPoint>((*this)(a.origin, b.origin)),
                      std::get<CGSize>((*this)(a.size, b.size))};
    }
    CAAnimationValue operator()(const CATransform3D& a, const CATransform3D& b) const {
        return mixTransforms(a, b, fraction);
    }
    CAAnimationValue operator()(const CGColorRef& a, const CGColorRef& b) const {
        return mixColors(a, b, fraction);
    }
};

// Holds for kinds that Interpolation accepts as a same-typed pair. Kinds that fail it fall to the
// halfway switch in CAAnimationValueInterpolate.
template <class T>
concept Interpolable = requires(Interpolation i, T v) {
    i(v, v);
};

}  // namespace

// Visits both variants at once. For example, the numbers 10 and 20 at 0.3 give 13. A number and a
// point give `from` below 0.5 and `to` from 0.5 on.
CAAnimationValue CAAnimationValueInterpolate(const CAAnimationValue& from,
                                             const CAAnimationValue& to, double fraction) {
    return std::visit(
        [&](const auto& a, const auto& b) -> CAAnimationValue {
            using A = std::decay_t<decltype(a)>;
            using B = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<A, B> && Interpolable<A>) {
                return Interpolation{fraction}(a, b);
            } else {
                return fraction < 0.5 ? from : to;
            }
        },
        from, to);
}

// Only same-kind numbers, points and sizes sum. Mixed kinds and every other kind give the empty
// monostate.
CAAnimationValue CAAnimationValueAdd(const CAAnimationValue& a, const CAAnimationValue& b) {
    return std::visit(
        [](const auto& x, const auto& y) -> CAAnimationValue {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            if constexpr (std::is_same_v<X, Y> && std::is_same_v<X, CGFloat>) {
                return x + y;
            } else if constexpr (std::is_same_v<X, Y> && std::is_same_v<X, CGPoint>) {
                return CGPoint{x.x + y.x, x.y + y.y};
            } else if constexpr (std::is_same_v<X, Y> && std::is_same_v<X, CGSize>) {
                return CGSize{x.width + y.width, x.height + y.height};
            } else {
                return std::monostate{};
            }
        },
        a, b);
}

namespace {

// The address of the number `part` names inside `parts`, or null.
CGFloat* planePart(PlaneParts& parts, std::string_view part) {
    // Reading "scale" reports scaleX alone. When "scale" is written, CAAnimationValueWithComponent
    // also copies it into scaleY.
    if (part == "scale" || part == "scale.x") {
        return &parts.scaleX;
    }
    if (part == "scale.y") {
        return &parts.scaleY;
    }
    if (part == "rotation" || part == "rotation.z") {
        return &parts.angle;
    }
    if (part == "translation.x") {
        return &parts.tx;
    }
    if (part == "translation.y") {
        return &parts.ty;
    }
    return nullptr;
}

// Returns an address inside `whole`, so callers pass a value they own and may change.
CGFloat* numberPart(CAAnimationValue& whole, std::string_view part) {
    if (auto* point = std::get_if<CGPoint>(&whole)) {
        return part == "x" ? &point->x : part == "y" ? &point->y : nullptr;
    }
    if (auto* size = std::get_if<CGSize>(&whole)) {
        return part == "width" ? &size->width : part == "height" ? &size->height : nullptr;
    }
    if (auto* rect = std::get_if<CGRect>(&whole)) {
        return part == "size.width"    ? &rect->size.width
               : part == "size.height" ? &rect->size.height
               : part == "origin.x"    ? &rect->origin.x
               : part == "origin.y"    ? &rect->origin.y
                                       : nullptr;
    }
    return nullptr;
}

}  // namespace

// Transform parts are read from the PlaneParts split, so "rotation" of a quarter turn gives pi/2.
// Non-affine transforms, unknown names and other kinds give empty.
CAAnimationValue CAAnimationValueComponent(const CAAnimationValue& whole, std::string_view part) {
    if (const auto* transform = std::get_if<CATransform3D>(&whole)) {
        auto parts = planePartsOf(*transform);
        const CGFloat* number = parts ? planePart(*parts, part) : nullptr;
        return number ? CAAnimationValue{*number} : CAAnimationValue{};
    }
    // numberPart needs a value it may change, so it reads from a local copy.
    CAAnimationValue copy = whole;
    const CGFloat* number = numberPart(copy, part);
    return number ? CAAnimationValue{*number} : CAAnimationValue{};
}

CAAnimationValue CAAnimationValueWithComponent(const CAAnimationValue& whole, std::string_view part,
                                               const CAAnimationValue& value) {
    // A value that is not a number leaves `whole` as it is.
    const auto* number = std::get_if<CGFloat>(&value);
    if (!number) {
        return whole;
    }
    if (const auto* transform = std::get_if<CATransform3D>(&whole)) {
        auto parts = planePartsOf(*transform);
        CGFloat* target = parts ? planePart(*parts, part) : nullptr;
        if (!target) {
            return whole;
        }
        *target = *number;
        // Writing "scale" sets both axes: 2 on the identity gives scaleX and scaleY of 2, while
        // "scale.x" changes x only.
        if (part == "scale") {
            parts->scaleY = *number;
        }
        // Rebuilt from all six parts, so shear, turn and translation keep their values.
        return transformOf(*parts);
    }
    CAAnimationValue copy = whole;
    if (CGFloat* target = numberPart(copy, part)) {
        *target = *number;
    }
    return copy;
}
