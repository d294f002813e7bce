/*
 * Reads a value that is either a simdjson DOM element or a pointer to an nlohmann value, branching
 * on the variant in each accessor so callers see one interface. kindOf folds each library's number
 * types into Number. size counts only containers. member scans an object through forEachMember.
 * copy walks a value recursively into a fresh nlohmann tree, with a depth limit applied by
 * copyInto.
 */
#include "platform/json/JSONValue.h"

namespace {

using simdjson::dom::element_type;

// Only containers that hold something use up depth, so an empty object or array at the limit still
// copies.
bool isNonEmptyContainer(const JSONValue& value) {
    return (value.isObject() || value.isArray()) && value.size() > 0;
}

}  // namespace

JSONValue::Kind JSONValue::kindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return JSONValue::Kind::Object;
        case nlohmann::json::value_t::array:
            return JSONValue::Kind::Array;
        case nlohmann::json::value_t::string:
            return JSONValue::Kind::String;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return JSONValue::Kind::Number;
        case nlohmann::json::value_t::boolean:
            return JSONValue::Kind::Boolean;
        case nlohmann::json::value_t::null:
            return JSONValue::Kind::Null;
        // Binary and discarded values have no JSON text form, so they report Other.
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
    return JSONValue::Kind::Other;
}

std::optional<double> JSONValue::number() const {
    if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
        double number = 0;
        // Any element that get_double cannot read as a number gives none.
        if (element->get_double().get(number) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        return number;
    }
    const nlohmann::json& value = *std::get<const nlohmann::json*>(value_);
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Signed and unsigned integers convert to double here, so integers beyond 2^53 are rounded.
    return value.get<double>();
}

std::optional<bool> JSONValue::boolean() const {
    if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
        bool flag = false;
        if (element->get_bool().get(flag) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        return flag;
    }
    const nlohmann::json& value = *std::get<const nlohmann::json*>(value_);
    if (!value.is_boolean()) {
        return std::nullopt;
    }
    return value.get<bool>();
}

std::size_t JSONValue::size() const {
    if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
        switch (element->type()) {
            case element_type::OBJECT:
                // value_unsafe is reached only after the type check, so the get cannot fail here.
                return element->get_object().value_unsafe().size();
            case element_type::ARRAY:
                return element->get_array().value_unsafe().size();
            default:
                return 0;
        }
    }
    const nlohmann::json& value = *std::get<const nlohmann::json*>(value_);
    return value.is_structured() ? value.size() : 0;
}

std::optional<JSONValue> JSONValue::member(std::string_view key) const {
    std::optional<JSONValue> found;
    // The visit never stops early. Every member is scanned, and a repeated key leaves its last
    // value in found, at a cost linear in the object's size. A value that is not an object visits
    // nothing, so the answer is none.
    forEachMember([&](std::string_view memberKey, const JSONValue& value) {
        if (memberKey == key) {
            found = value;
        }
        return true;
    });
    return found;
}

std::optional<nlohmann::json> JSONValue::copy(int maximumDepth) const {
    nlohmann::json copy;
    // A maximumDepth below 1 refuses even a scalar. For example, copy(1) accepts {"a":1} and
    // {"a":{}} but refuses {"a":{"b":1}}, because the inner object is non-empty and depthLeft is
    // 1.
    if (maximumDepth < 1 || !copyInto(maximumDepth, copy)) {
        return std::nullopt;
    }
    return copy;
}

// Recursion is bounded by `depthLeft`, never by the document. Numbers keep their integer or
// floating-point form.
bool JSONValue::copyInto(int depthLeft, nlohmann::json& copy) const {
    // A non-empty child needs another level, so it is refused once depthLeft reaches 1. Scalars
    // and empty containers are copied at any depth.
    const auto copyChild = [depthLeft](const JSONValue& child, nlohmann::json& into) {
        return (isNonEmptyContainer(child) && depthLeft <= 1) ? false
                                                              : child.copyInto(depthLeft - 1, into);
    };
    switch (kind()) {
        case Kind::Object:
            copy = nlohmann::json::object();
            return forEachMember([&](std::string_view key, const JSONValue& member) {
                // copy[key] creates the member as null and the child fills it. A key that repeats
                // overwrites the same member, so the last value wins, matching member().
                return copyChild(member, copy[std::string(key)]);
            });
        case Kind::Array:
            copy = nlohmann::json::array();
            return forEachElement([&](std::size_t, const JSONValue& element) {
                // A null placeholder is pushed and then filled in place, which keeps elements in
                // their document order.
                copy.push_back(nullptr);
                return copyChild(element, copy.back());
            });
        default:
            break;
    }
    // Objects and arrays of both sources returned above. Only an nlohmann scalar reaches here, and
    // it is copied whole.
    if (const auto* value = std::get_if<const nlohmann::json*>(&value_)) {
        copy = **value;
        return true;
    }
    const auto& element = std::get<simdjson::dom::element>(value_);
    // The simdjson type is kept exactly, so 3 stays an integer and 3.0 stays a double in the copy.
    switch (element.type()) {
        case element_type::STRING:
            copy = std::string(element.get_string().value_unsafe());
            break;
        case element_type::INT64:
            copy = element.get_int64().value_unsafe();
            break;
        case element_type::UINT64:
            copy = element.get_uint64().value_unsafe();
            break;
        case element_type::DOUBLE:
            copy = element.get_double().value_unsafe();
            break;
        case element_type::BOOL:
            copy = element.get_bool().value_unsafe();
            break;
        default:
            copy = nullptr;
            break;
    }
    return true;
}
