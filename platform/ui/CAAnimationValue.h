#pragma once

#include <string_view>
#include <variant>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/CATransform3D.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/UIColor.h"

// A value an animation moves between; empty for none.
using CAAnimationValue = std::variant<std::monostate, CGFloat, CGPoint, CGSize, CGRect,
                                      CATransform3D, CGColorRef, CGPath>;

// `from` moved `fraction` of the way to `to`; fractions beyond 0 to 1 overshoot, as springs do.
// Numbers, points, sizes and rectangles move component by component, colours through their RGBA
// components, plane transforms through their translation, turn and scale (others component by
// component). Paths, and values of different kinds, change halfway.
CAAnimationValue CAAnimationValueInterpolate(const CAAnimationValue& from,
                                             const CAAnimationValue& to, double fraction);

// `a` + `b` for numbers, points and sizes; empty for other kinds.
CAAnimationValue CAAnimationValueAdd(const CAAnimationValue& a, const CAAnimationValue& b);

// The part of `whole` named by a key path's tail: "scale", "scale.x", "scale.y", "rotation",
// "rotation.z", "translation.x" and "translation.y" of a transform; "x" and "y" of a point;
// "width" and "height" of a size, "size.width" and "size.height" of a rectangle. Empty when the
// part is unknown.
CAAnimationValue CAAnimationValueComponent(const CAAnimationValue& whole, std::string_view part);
// `whole` with that part set to `value` (a number); `whole` unchanged when the part is unknown.
CAAnimationValue CAAnimationValueWithComponent(const CAAnimationValue& whole, std::string_view part,
                                               const CAAnimationValue& value);
