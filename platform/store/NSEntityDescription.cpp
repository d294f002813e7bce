/*
 * Checks stored values against attribute types and checks names before they are used. Letters and
 * digits are tested by ASCII range, so the answer does not depend on the locale.
 */
#include "platform/store/NSEntityDescription.h"

#include <algorithm>

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool NSAttributeDescription::accepts(const StoreValue& value) const {
    // Nil fits every attribute, whatever its type.
    if (value.isNull()) {
        return true;
    }
    // Each type asks the StoreValue for its own kind; a value whose accessor returns nothing does
    // not fit.
    switch (attributeType) {
        case NSAttributeType::string:
            return value.string().has_value();
        case NSAttributeType::date:
            return value.date().has_value();
        case NSAttributeType::doubleNumber:
            return value.number().has_value();
        case NSAttributeType::integer64:
            return value.integer().has_value();
        case NSAttributeType::boolean:
            return value.boolean().has_value();
    }
    // Reached only for an attribute type outside the listed ones.
    return false;
}

StoreValue NSAttributeDescription::normalized(const StoreValue& value) const {
    // Dereferences number(), so the value must already have passed accepts.
    if (attributeType == NSAttributeType::doubleNumber && !value.isNull()) {
        return *value.number();
    }
    return value;
}

std::optional<std::size_t> NSEntityDescription::indexOfAttribute(std::string_view name) const {
    // Linear scan; with two attributes of one name the first is found.
    auto found = std::find_if(
        attributes_.begin(), attributes_.end(),
        [&](const NSAttributeDescription& attribute) { return attribute.name == name; });
    if (found == attributes_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - attributes_.begin());
}

bool NSEntityDescription::isValidName(std::string_view name) {
    // An empty name or one starting with a digit or underscore fails: "a1_" passes, "_a" and "1a"
    // do not.
    if (name.empty() || !isAsciiLetter(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
}
