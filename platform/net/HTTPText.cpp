/*
 * Byte-level text helpers shared by headers, responses and errors.
 */
#include "platform/net/HTTPText.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonText.h"

std::string validUTF8(const std::string& text) {
    // Dumping with the replace handler writes U+FFFD for each invalid sequence. Parsing that JSON
    // string back yields the repaired bytes.
    const auto replaced =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return JsonText::parse(replaced).get<std::string>();
}

std::string lowercaseASCII(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
