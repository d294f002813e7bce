/*
 * Implements the adapter's built-in transformers as free functions, each reading one JSONValue
 * into one property type. In each, a null gives the property's empty value, and a wrong kind
 * states the reason through failKind and answers false. The JSONTransformers factories wrap these
 * functions in std::function. Only readStringArray adds a path segment of its own, the index of
 * the failing element.
 */
#include "platform/json/JSONTransformer.h"

#include <string_view>

namespace {

bool readString(const JSONValue& value, std::optional<std::string>& property,
                JSONMappingFailure& failure) {
    if (value.isNull()) {
        property.reset();
        return true;
    }
    if (const auto text = value.string()) {
        property.emplace(*text);
        return true;
    }
    return failure.failKind("a string", value);
}

bool readNumber(const JSONValue& value, std::optional<double>& property,
                JSONMappingFailure& failure) {
    if (value.isNull()) {
        property.reset();
        return true;
    }
    if (const auto number = value.number()) {
        property = number;
        return true;
    }
    return failure.failKind("a number", value);
}

bool readBoolean(const JSONValue& value, bool& property, JSONMappingFailure& failure) {
    if (value.isNull()) {
        property = false;
        return true;
    }
    if (const auto flag = value.boolean()) {
        property = *flag;
        return true;
    }
    // A boolean is tried before a number. A number counts as true when non-zero, so 0.5 gives true
    // and -0.0 gives false.
    if (const auto number = value.number()) {
        property = *number != 0;
        return true;
    }
    return failure.failKind("a number or boolean", value);
}

bool readURL(const JSONValue& value, std::optional<NSURL>& property, JSONMappingFailure& failure) {
    if (value.isNull()) {
        property.reset();
        return true;
    }
    const auto text = value.string();
    if (!text) {
        return failure.failKind("a URL string", value);
    }
    // An empty result after parsing means the text did not parse. The message then quotes the raw
    // string.
    property = NSURL::URLWithString(std::string(*text));
    if (!property) {
        failure.fail("Input value is not a valid URL: '" + std::string(*text) + "'");
        return false;
    }
    return true;
}

bool readDictionary(const JSONValue& value, nlohmann::json& property, JSONMappingFailure& failure) {
    if (value.isNull()) {
        property = nullptr;
        return true;
    }
    if (!value.isObject()) {
        return failure.failKind("an object", value);
    }
    // copy() fails only when non-empty containers nest deeper than 32 levels. The property is left
    // as it was in that case.
    auto copy = value.copy(JSONTransformers::kMaximumDictionaryDepth);
    if (!copy) {
        failure.fail("Object is nested deeper than " +
                     std::to_string(JSONTransformers::kMaximumDictionaryDepth) + " levels");
        return false;
    }
    property = std::move(*copy);
    return true;
}

bool readStringArray(const JSONValue& value, std::vector<std::string>& property,
                     JSONMappingFailure& failure) {
    // Clearing first means a null yields an empty array, and a failure partway keeps only the
    // strings read before the bad element.
    property.clear();
    if (value.isNull()) {
        return true;
    }
    if (!value.isArray()) {
        return failure.failKind("an array of strings", value);
    }
    property.reserve(value.size());
    return value.forEachElement([&](std::size_t index, const JSONValue& element) {
        const auto text = element.string();
        if (!text) {
            failure.failKind("a string", element);
            // The index is pushed after failKind, because fail() clears the path. For example, a
            // number at index 2 leaves "[2]" for the outer levels to prefix.
            failure.prependIndex(index);
            return false;
        }
        property.emplace_back(*text);
        return true;
    });
}

}  // namespace

JSONTransformer<std::optional<std::string>> JSONTransformers::stringTransformer() {
    return readString;
}

JSONTransformer<std::optional<double>> JSONTransformers::numberTransformer() {
    return readNumber;
}

JSONTransformer<bool> JSONTransformers::booleanTransformer() {
    return readBoolean;
}

JSONTransformer<std::optional<NSURL>> JSONTransformers::URLTransformer() {
    return readURL;
}

JSONTransformer<nlohmann::json> JSONTransformers::dictionaryTransformer() {
    return readDictionary;
}

JSONTransformer<std::vector<std::string>> JSONTransformers::stringArrayTransformer() {
    return readStringArray;
}
