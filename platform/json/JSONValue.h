#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <simdjson.h>
#include <nlohmann/json.hpp>

// One value of a parsed JSON document, as the mapper reads it: its kind, a scalar, the members
// of an object or the elements of an array. It views either a value of a document parsed in
// bulk (JSONDocument) or an nlohmann value, and is only valid while that document or value
// lives. Copying it is cheap.
class JSONValue {
  public:
    enum class Kind { Null, Boolean, Number, String, Array, Object, Other };

    JSONValue(const nlohmann::json& value) : value_(&value) {}
    explicit JSONValue(simdjson::dom::element element) : value_(element) {}

    Kind kind() const {
        if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
            return kindOf(element->type());
        }
        return kindOf(*std::get<const nlohmann::json*>(value_));
    }
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }

    // The value when it is of that kind; integers read as doubles.
    std::optional<std::string_view> string() const {
        if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
            std::string_view text;
            if (element->get_string().get(text) != simdjson::SUCCESS) {
                return std::nullopt;
            }
            return text;
        }
        if (const auto* text =
                std::get<const nlohmann::json*>(value_)->get_ptr<const std::string*>()) {
            return *text;
        }
        return std::nullopt;
    }
    std::optional<double> number() const;
    std::optional<bool> boolean() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;

    // Calls visit(key, value) for each member of an object in document order, and
    // visit(index, value) for each element of an array, until it answers false. Answers
    // whether every call answered true (true for other kinds of value).
    template <class Visit>
    bool forEachMember(Visit&& visit) const {
        if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
            if (element->type() == simdjson::dom::element_type::OBJECT) {
                const simdjson::dom::object object = element->get_object().value_unsafe();
                for (const auto field : object) {
                    if (!visit(field.key, JSONValue(field.value))) {
                        return false;
                    }
                }
            }
            return true;
        }
        const nlohmann::json& value = *std::get<const nlohmann::json*>(value_);
        if (value.is_object()) {
            for (auto member = value.begin(); member != value.end(); ++member) {
                if (!visit(std::string_view(member.key()), JSONValue(member.value()))) {
                    return false;
                }
            }
        }
        return true;
    }

    template <class Visit>
    bool forEachElement(Visit&& visit) const {
        std::size_t index = 0;
        if (const auto* element = std::get_if<simdjson::dom::element>(&value_)) {
            if (element->type() == simdjson::dom::element_type::ARRAY) {
                const simdjson::dom::array array = element->get_array().value_unsafe();
                for (const auto item : array) {
                    if (!visit(index++, JSONValue(item))) {
                        return false;
                    }
                }
            }
            return true;
        }
        const nlohmann::json& value = *std::get<const nlohmann::json*>(value_);
        if (value.is_array()) {
            for (const auto& item : value) {
                if (!visit(index++, JSONValue(item))) {
                    return false;
                }
            }
        }
        return true;
    }

    // The member under `key` of an object; where a text repeats a key, the last one, as a tree
    // built from the text keeps it. None for a missing key or a value that is not an object.
    std::optional<JSONValue> member(std::string_view key) const;

    // A copy as an nlohmann value, or none when containers that are not empty nest deeper than
    // `maximumDepth` levels (the value itself being the first).
    std::optional<nlohmann::json> copy(int maximumDepth) const;

  private:
    static Kind kindOf(simdjson::dom::element_type type) {
        using simdjson::dom::element_type;
        switch (type) {
            case element_type::OBJECT:
                return Kind::Object;
            case element_type::ARRAY:
                return Kind::Array;
            case element_type::STRING:
                return Kind::String;
            case element_type::INT64:
            case element_type::UINT64:
            case element_type::DOUBLE:
                return Kind::Number;
            case element_type::BOOL:
                return Kind::Boolean;
            case element_type::NULL_VALUE:
                return Kind::Null;
        }
        return Kind::Other;
    }
    static Kind kindOf(const nlohmann::json& value);

    bool copyInto(int depthLeft, nlohmann::json& copy) const;

    std::variant<simdjson::dom::element, const nlohmann::json*> value_;
};
