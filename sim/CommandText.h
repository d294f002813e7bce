#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::sim {

// Reading a command's numbers, and showing its text in an error line.
namespace CommandText {

// How much of a command's text an error line shows: a line may be megabytes long.
inline constexpr std::size_t kExcerptCharacters = 80;

// The number `text` holds whole (surrounding blanks allowed), when it lies in least..most.
std::optional<double> number(std::string_view text, double least, double most);
// The whole number `text` holds, when it lies in least..most.
std::optional<long> integer(std::string_view text, long least, long most);

// At most the first kExcerptCharacters characters of `text` (whole UTF-8 characters), with "…"
// after them when there was more.
std::string excerpt(std::string_view text);
// The excerpt in double quotes.
std::string quoted(std::string_view text);

}  // namespace CommandText

}  // namespace lumora::sim
