#pragma once

#include <nlohmann/json.hpp>

#include "platform/foundation/CGGeometry.h"

// Geometry boxed in a notification's user info, as the platform boxes it in NSValue:
// {"x", "y", "width", "height"}.
inline nlohmann::json NSValueWithCGRect(const CGRect& rect) {
    return {{"x", rect.origin.x},
            {"y", rect.origin.y},
            {"width", rect.size.width},
            {"height", rect.size.height}};
}

// The rectangle boxed by NSValueWithCGRect; CGRectZero for anything else.
inline CGRect CGRectValue(const nlohmann::json& value) {
    const auto number = [&value](const char* key) {
        const auto found = value.find(key);
        return found != value.end() && found->is_number() ? found->get<CGFloat>() : 0.0;
    };
    if (!value.is_object()) {
        return CGRectZero;
    }
    return CGRectMake(number("x"), number("y"), number("width"), number("height"));
}
