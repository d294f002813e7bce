#pragma once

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

bool characterIsMember(NSCharacterSet set, char c);

// Every byte outside `allowed` becomes %XX (upper-case hex); UTF-8 text is encoded byte by byte.
std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text,
                                                               NSCharacterSet allowed);
// No value when an escape is malformed or the decoded bytes are not UTF-8, as on the platform.
std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text);
