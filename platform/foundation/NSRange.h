#pragma once

#include <cstddef>

// A stretch of a string, in bytes of its UTF-8 text.
struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const NSRange&) const = default;
};

inline constexpr NSRange NSMakeRange(std::size_t location, std::size_t length) {
    return {location, length};
}

inline constexpr std::size_t NSMaxRange(const NSRange& range) {
    return range.location + range.length;
}
