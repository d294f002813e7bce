#pragma once

#include <string_view>
#include <vector>

// Splitting and trimming of header-style lists ("max-age=60, public").
namespace TextPieces {
// The pieces of `text` between the separators, in order; empty pieces are kept.
std::vector<std::string_view> split(std::string_view text, char separator);
// `text` without the white space around it.
std::string_view trimmed(std::string_view text);
}  // namespace TextPieces
