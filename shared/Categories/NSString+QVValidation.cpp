/*
 * Implements the presence and trimming tests by walking UTF-8 text one code point at a time and
 * checking each against a fixed list of Unicode white space and line break characters. codePointAt
 * decodes two- and three-byte sequences, where every listed character above ASCII lies, and steps
 * over anything else a byte at a time.
 */
#include "shared/Categories/NSString+QVValidation.h"

#include <algorithm>

namespace {

bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point at `index` and its length in bytes; a byte that starts no valid sequence is
// taken alone (it is not white space either way).
char32_t codePointAt(std::string_view text, std::size_t index, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[index]);
    length = 1;
    std::size_t needed = 0;
    char32_t codePoint = lead;
    if ((lead & 0xE0) == 0xC0) {
        needed = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        needed = 3;
        codePoint = lead & 0x0F;
    } else {
        return lead;  // ASCII, or a sequence too long to be white space
    }
    // A sequence cut off by the end of the text is taken as its lead byte alone.
    if (index + needed > text.size()) {
        return lead;
    }
    for (std::size_t k = 1; k < needed; ++k) {
        const auto next = static_cast<unsigned char>(text[index + k]);
        // A byte that is not a continuation byte ends the attempt, and only the lead byte is
        // consumed.
        if ((next & 0xC0) != 0x80) {
            return lead;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    length = needed;
    return codePoint;
}

}  // namespace

bool isNotNullOrEmpty(std::string_view text) {
    for (std::size_t index = 0; index < text.size();) {
        std::size_t length = 0;
        if (!isWhitespaceOrNewline(codePointAt(text, index, length))) {
            return true;
        }
        index += length;
    }
    return false;
}

bool isNotNullOrEmpty(const std::string& text) {
    return isNotNullOrEmpty(std::string_view(text));
}

bool isNotNullOrEmpty(const char* text) {
    return text && isNotNullOrEmpty(std::string_view(text));
}

bool isNotNullOrEmpty(const std::optional<std::string>& text) {
    return text && isNotNullOrEmpty(std::string_view(*text));
}

std::string trimmingWhitespaceAndNewlines(std::string_view text) {
    // begin starts past the end and end at zero, so text with no visible character leaves begin >=
    // end and yields an empty string.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t index = 0; index < text.size();) {
        std::size_t length = 0;
        if (!isWhitespaceOrNewline(codePointAt(text, index, length))) {
            // "  ab" followed by U+3000 (three bytes) gives begin 2 and end 4, so the result is
            // "ab".
            begin = std::min(begin, index);
            end = index + length;
        }
        index += length;
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}
