#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The platform's character sets for percent-encoding.
enum class NSCharacterSet {
    URLQueryAllowed,        // unreserved, sub-delims, ":", "@", "/", "?"
    URLPathAllowed,         // unreserved, sub-delims, ":", "@", "/"
    URLPathSegmentAllowed,  // URLPathAllowed without "/": one path component
    URLFragmentAllowed,     // as URLQueryAllowed
    URLHostAllowed,         // unreserved, sub-delims, ":", "[", "]"
    URLUserAllowed,         // unreserved, sub-delims
};

namespace percent_encoding_detail {

constexpr bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

constexpr bool isSubDelimiter(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

constexpr bool isPathSegmentCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@';
}

constexpr bool isMember(NSCharacterSet set, char c) {
    switch (set) {
        case NSCharacterSet::URLQueryAllowed:
        case NSCharacterSet::URLFragmentAllowed:
            return isPathSegmentCharacter(c) || c == '/' || c == '?';
        case NSCharacterSet::URLPathAllowed:
            return isPathSegmentCharacter(c) || c == '/';
        case NSCharacterSet::URLPathSegmentAllowed:
            return isPathSegmentCharacter(c);
        case NSCharacterSet::URLHostAllowed:
            return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '[' || c == ']';
        case NSCharacterSet::URLUserAllowed:
            return isUnreserved(c) || isSubDelimiter(c);
    }
    return false;
}

constexpr NSCharacterSet kCharacterSets[] = {
    NSCharacterSet::URLQueryAllowed,       NSCharacterSet::URLPathAllowed,
    NSCharacterSet::URLPathSegmentAllowed, NSCharacterSet::URLFragmentAllowed,
    NSCharacterSet::URLHostAllowed,        NSCharacterSet::URLUserAllowed,
};

// Bit n of a byte's entry: the byte is in the set whose value is n. URL parsing asks this for
// every character of every URL, so it is one load.
inline constexpr auto kMembership = [] {
    std::array<std::uint8_t, 256> membership{};
    for (int byte = 0; byte < 256; ++byte) {
        for (const NSCharacterSet set : kCharacterSets) {
            if (isMember(set, static_cast<char>(byte))) {
                membership[byte] |= 1u << static_cast<int>(set);
            }
        }
    }
    return membership;
}();

}  // namespace percent_encoding_detail

inline bool characterIsMember(NSCharacterSet set, char c) {
    return (percent_encoding_detail::kMembership[static_cast<unsigned char>(c)] >>
            static_cast<int>(set)) &
           1u;
}

// Every byte outside `allowed` becomes %XX (upper-case hex); UTF-8 text is encoded byte by byte.
std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text,
                                                               NSCharacterSet allowed);
// No value when an escape is malformed or the decoded bytes are not UTF-8, as on the platform.
std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text);
