/*
 * Splits and trims text as views into the caller's text, without copying, so every result lasts
 * only as long as that text.
 */
#include "platform/foundation/TextPieces.h"

#include <cctype>

std::vector<std::string_view> TextPieces::split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        // npos as the count takes the rest: "a,,b" gives "a", "", "b", and "" gives one empty
        // piece.
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

std::string_view TextPieces::trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
