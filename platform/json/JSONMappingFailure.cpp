/*
 * Records why a mapping failed and where. The reason comes first, then path segments are pushed
 * innermost first as the failure travels back out through the model tree. keyPath() reads the
 * segments back outermost first, putting a dot before keys and none before indices.
 */
#include "platform/json/JSONMappingFailure.h"

void JSONMappingFailure::fail(std::string reason, std::optional<NSError> underlyingError) {
    reason_ = std::move(reason);
    underlyingError_ = std::move(underlyingError);
    // Each new failure starts with an empty path, so segments left from an earlier failure never
    // mix into this one.
    reversedSegments_.clear();
}

bool JSONMappingFailure::failKind(const char* expected, const JSONValue& value) {
    fail(std::string("Expected ") + expected + ", got " + kindName(value));
    return false;
}

void JSONMappingFailure::prependKeyPath(std::string_view keyPath) {
    reversedSegments_.push_back({std::string(keyPath), false});
}

void JSONMappingFailure::prependIndex(std::size_t index) {
    reversedSegments_.push_back({"[" + std::to_string(index) + "]", true});
}

std::string JSONMappingFailure::keyPath() const {
    std::string path;
    for (auto segment = reversedSegments_.rbegin(); segment != reversedSegments_.rend();
         ++segment) {
        // Example: pushes of "airDate", "[0]", "episodes", "[3]", "shows" read back as
        // "shows[3].episodes[0].airDate". A leading index gives "[3].name", with no dot in front.
        if (!segment->isIndex && !path.empty()) {
            path += '.';
        }
        path += segment->text;
    }
    return path;
}

const char* JSONMappingFailure::kindName(const JSONValue& value) {
    switch (value.kind()) {
        case JSONValue::Kind::Object:
            return "object";
        case JSONValue::Kind::Array:
            return "array";
        case JSONValue::Kind::String:
            return "string";
        case JSONValue::Kind::Boolean:
            return "boolean";
        case JSONValue::Kind::Number:
            return "number";
        case JSONValue::Kind::Null:
            return "null";
        case JSONValue::Kind::Other:
            break;
    }
    // A value of kind Other, or a kind this switch does not list, reads as "unknown".
    return "unknown";
}
