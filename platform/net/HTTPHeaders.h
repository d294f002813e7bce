#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// HTTP header fields in the order they were first set. Field names compare case-insensitively and
// keep the spelling they were first given.
class HTTPHeaders {
  public:
    using Field = std::pair<std::string, std::string>;

    // Replaces the field's value, or adds the field.
    void setValue(const std::string& value, const std::string& field);
    // Adds a value; a field that is already there gets it appended after ", ".
    void addValue(const std::string& value, const std::string& field);
    void removeValueForHTTPHeaderField(const std::string& field);
    std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;

    const std::vector<Field>& allHTTPHeaderFields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // The fields as a JSON object of strings; bytes that are not UTF-8 become U+FFFD.
    nlohmann::json toJSON() const;

    // A field name is an HTTP token; a value holds no line break or NUL.
    static bool isValidFieldName(const std::string& field);
    static bool isValidFieldValue(const std::string& value);

  private:
    std::vector<Field>::iterator find(const std::string& field);
    std::vector<Field>::const_iterator find(const std::string& field) const;
    std::vector<Field> fields_;
};
