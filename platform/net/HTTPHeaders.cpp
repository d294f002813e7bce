/*
 * Keeps header fields as an ordered vector of name/value pairs and looks them up with a linear,
 * case-insensitive scan through the private find. Every setter, adder, remover and getter goes
 * through that scan, so a name that differs only in case reaches the same entry. The first
 * spelling of a name stays, because only the value is ever overwritten. toJSON passes names and
 * values through validUTF8. The two static checks stand apart: the setters do not call them.
 */
#include "platform/net/HTTPHeaders.h"

#include <algorithm>
#include <cctype>

#include "platform/net/HTTPText.h"

namespace {

// Compares byte by byte after tolower. Because std::equal is given both ends, it returns false at
// once when the lengths differ, so "Accept" never matches "Accept-Encoding". The cast to unsigned
// char keeps bytes above 127 from reaching tolower as negative values.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::vector<HTTPHeaders::Field>::iterator HTTPHeaders::find(const std::string& field) {
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const Field& entry) { return equalsIgnoringCase(entry.first, field); });
}

std::vector<HTTPHeaders::Field>::const_iterator HTTPHeaders::find(const std::string& field) const {
    return std::find_if(fields_.begin(), fields_.end(),
                        [&](const Field& entry) { return equalsIgnoringCase(entry.first, field); });
}

void HTTPHeaders::setValue(const std::string& value, const std::string& field) {
    if (auto found = find(field); found != fields_.end()) {
        found->second = value;
    } else {
        fields_.emplace_back(field, value);
    }
}

void HTTPHeaders::addValue(const std::string& value, const std::string& field) {
    if (auto found = find(field); found != fields_.end()) {
        // A repeated field folds into one line: adding "gzip" and then "br" to Accept-Encoding
        // leaves "gzip, br".
        found->second += ", " + value;
    } else {
        fields_.emplace_back(field, value);
    }
}

void HTTPHeaders::removeValueForHTTPHeaderField(const std::string& field) {
    if (auto found = find(field); found != fields_.end()) {
        // Only the first match is erased. The setters never create a second entry whose name
        // differs only in case, so no duplicate is left behind.
        fields_.erase(found);
    }
}

std::optional<std::string> HTTPHeaders::valueForHTTPHeaderField(const std::string& field) const {
    if (auto found = find(field); found != fields_.end()) {
        return found->second;
    }
    return std::nullopt;
}

nlohmann::json HTTPHeaders::toJSON() const {
    auto object = nlohmann::json::object();
    for (const auto& [field, value] : fields_) {
        // Names that differ only in invalid bytes become the same key after replacement, and the
        // later value then overwrites the earlier one.
        object[validUTF8(field)] = validUTF8(value);
    }
    return object;
}

bool HTTPHeaders::isValidFieldName(const std::string& field) {
    static const std::string tokenSymbols = "!#$%&'*+-.^_`|~";
    // An empty name fails. Otherwise each byte must be an ASCII letter, a digit or one of the
    // listed symbols, so "X-Token" passes while "X Token" and "X:Token" fail.
    return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               tokenSymbols.find(c) != std::string::npos;
    });
}

bool HTTPHeaders::isValidFieldValue(const std::string& value) {
    // The explicit length of 3 keeps the NUL in the search set; a plain literal would stop at it.
    return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}
