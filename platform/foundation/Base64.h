#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as the platform's data
// encoding with no options.
class Base64 {
  public:
    static std::string encode(std::string_view bytes);
    // No value unless `text` is whole groups of four alphabet characters with correct padding;
    // white space and line breaks are refused too.
    static std::optional<std::string> decode(std::string_view text);
};
