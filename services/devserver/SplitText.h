#pragma once

#include <string_view>
#include <vector>

namespace lumora::devserver {

// The parts of `text` between each `separator`, empty ones included (n separators, n + 1 parts).
inline std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace lumora::devserver
