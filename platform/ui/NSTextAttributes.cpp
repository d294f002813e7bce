/*
 * Compares text attributes and shadows by value: shared fonts and colours are equal when they are
 * the same object or when their isEqual agrees.
 */
#include "platform/ui/NSTextAttributes.h"

namespace {

template <typename T>
bool sameValue(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Both null counts as equal; one null and one set is unequal.
    return a == b || (a && b && a->isEqual(*b));
}

}  // namespace

bool NSShadow::isEqual(const NSShadow& other) const {
    return sameValue(shadowColor, other.shadowColor) && shadowOffset == other.shadowOffset &&
           shadowBlurRadius == other.shadowBlurRadius;
}

bool NSTextAttributes::isEqual(const NSTextAttributes& other) const {
    // Shadows match when both are absent, or both are present and equal.
    const bool sameShadow = shadow.has_value() == other.shadow.has_value() &&
                            (!shadow || shadow->isEqual(*other.shadow));
    return sameValue(font, other.font) && sameValue(foregroundColor, other.foregroundColor) &&
           paragraphStyle == other.paragraphStyle && sameShadow;
}
