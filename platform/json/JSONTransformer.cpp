#include "platform/json/JSONTransformer.h"

#include <string_view>

namespace {

bool readString(const nlohmann::json& value, std::optional<std::string>& property,
                JSONMappingFailure& failure) {
    if (value.is_null()) {
        property.reset();
        return true;
    }
    if (const auto* text = value.get_ptr<const std::string*>()) {
        property = *text;
        return true;
    }
    return failure.failKind("a string", value);
}

bool readNumber(const nlohmann::json& value, std::optional<double>& property,
                JSONMappingFailure& failure) {
    if (value.is_null()) {
        property.reset();
        return true;
    }
    if (value.is_number()) {
        property = value.get<double>();
        return true;
    }
    return failure.failKind("a number", value);
}

bool readBoolean(const nlohmann::json& value, bool& property, JSONMappingFailure& failure) {
    if (value.is_null()) {
        property = false;
        return true;
    }
    if (value.is_boolean()) {
        property = value.get<bool>();
        return true;
    }
    if (value.is_number()) {
        property = value.get<double>() != 0;
        return true;
    }
    return failure.failKind("a number or boolean", value);
}

bool readURL(const nlohmann::json& value, std::optional<NSURL>& property,
             JSONMappingFailure& failure) {
    if (value.is_null()) {
        property.reset();
        return true;
    }
    const auto* text = value.get_ptr<const std::string*>();
    if (!text) {
        return failure.failKind("a URL string", value);
    }
    property = NSURL::URLWithString(*text);
    if (!property) {
        failure.fail("Input value is not a valid URL: '" + *text + "'");
        return false;
    }
    return true;
}

// Walks the containers breadth-first, so a hostile depth costs no stack.
bool isNestedAtMost(const nlohmann::json& object, int maximumDepth) {
    std::vector<const nlohmann::json*> level{&object};
    for (int depth = 1; !level.empty(); ++depth) {
        if (depth > maximumDepth) {
            return false;
        }
        std::vector<const nlohmann::json*> next;
        for (const auto* container : level) {
            for (const auto& element : *container) {
                if (element.is_structured() && !element.empty()) {
                    next.push_back(&element);
                }
            }
        }
        level = std::move(next);
    }
    return true;
}

bool readDictionary(const nlohmann::json& value, nlohmann::json& property,
                    JSONMappingFailure& failure) {
    if (value.is_null()) {
        property = nullptr;
        return true;
    }
    if (!value.is_object()) {
        return failure.failKind("an object", value);
    }
    if (!isNestedAtMost(value, JSONTransformers::kMaximumDictionaryDepth)) {
        failure.fail("Object is nested deeper than " +
                     std::to_string(JSONTransformers::kMaximumDictionaryDepth) + " levels");
        return false;
    }
    property = value;
    return true;
}

bool readStringArray(const nlohmann::json& value, std::vector<std::string>& property,
                     JSONMappingFailure& failure) {
    property.clear();
    if (value.is_null()) {
        return true;
    }
    if (!value.is_array()) {
        return failure.failKind("an array of strings", value);
    }
    property.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const auto* text = value[index].get_ptr<const std::string*>();
        if (!text) {
            failure.failKind("a string", value[index]);
            failure.prependIndex(index);
            return false;
        }
        property.push_back(*text);
    }
    return true;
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
