#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoreValue.h"

enum class NSAttributeType { string, date, doubleNumber, integer64, boolean };

// One typed attribute of an entity. Every attribute is optional: nil always fits.
struct NSAttributeDescription {
    std::string name;
    NSAttributeType attributeType = NSAttributeType::string;

    // Whether `value` may be kept in this attribute: a value of its own kind, an integer in a
    // double attribute, or nil.
    bool accepts(const StoreValue& value) const;
    // `value` (which the attribute accepts) as the attribute keeps it: integers become doubles in
    // a double attribute.
    StoreValue normalized(const StoreValue& value) const;
};

// An entity of the model: a name and its attributes, in the model's order.
class NSEntityDescription {
  public:
    NSEntityDescription(std::string name, std::vector<NSAttributeDescription> attributes)
        : name_(std::move(name)), attributes_(std::move(attributes)) {}

    const std::string& name() const { return name_; }
    const std::vector<NSAttributeDescription>& attributes() const { return attributes_; }
    // The position of the attribute named `name`; none when the entity has no such attribute.
    std::optional<std::size_t> indexOfAttribute(std::string_view name) const;

    // Names of entities and attributes: a letter, then letters, digits and underscores. Only
    // such names ever reach the store's SQL.
    static bool isValidName(std::string_view name);

  private:
    std::string name_;
    std::vector<NSAttributeDescription> attributes_;
};
