#include "platform/json/JSONMappingFailure.h"

void JSONMappingFailure::fail(std::string reason, std::optional<NSError> underlyingError) {
    reason_ = std::move(reason);
    underlyingError_ = std::move(underlyingError);
    reversedSegments_.clear();
}

bool JSONMappingFailure::failKind(const char* expected, const nlohmann::json& value) {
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
        if (!segment->isIndex && !path.empty()) {
            path += '.';
        }
        path += segment->text;
    }
    return path;
}

const char* JSONMappingFailure::kindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "object";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number";
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
    return "unknown";
}
