/*
 * Keeps a view's font-mapping variation name and ignore flag as copied associated values, keyed by
 * the addresses of two file-local constants.
 */
#include "corelib/FontMapping/UIView+KELabelFontMapping.h"

#include <memory>

#include "corelib/NSObject+AssociatedObjects.h"

namespace {

// Only the addresses serve as keys; two distinct objects give two keys.
const char kVariationKey = 0;
const char kIgnoreKey = 0;

}  // namespace

std::optional<std::string> fontMappingVariation(const UIView& view) {
    if (const auto variation = associatedObjectForKey<std::string>(view, &kVariationKey)) {
        return *variation;
    }
    return std::nullopt;
}

void setFontMappingVariation(UIView& view, const std::optional<std::string>& variation) {
    // nullopt stores nullptr, which removes the key, so the variation reads back as nullopt.
    setAssociatedCopiedObject(view, &kVariationKey,
                              variation ? std::make_shared<std::string>(*variation) : nullptr,
                              false);
}

bool fontMappingIgnore(const UIView& view) {
    const auto ignore = associatedObjectForKey<bool>(view, &kIgnoreKey);
    // A missing flag reads as false.
    return ignore && *ignore;
}

void setFontMappingIgnore(UIView& view, bool ignore) {
    setAssociatedCopiedObject(view, &kIgnoreKey, std::make_shared<bool>(ignore), false);
}
