/*
 * Parses numbers from command arguments and shortens text for messages. whole() makes integer and
 * number accept only a complete number, with optional surrounding spaces or tabs and one optional
 * leading '+'. Both range checks are inclusive at each end. excerpt counts UTF-8 characters rather
 * than bytes, so a cut never splits a multibyte character.
 */
#include "sim/CommandText.h"

#include <charconv>

namespace lumora::sim {

namespace {

std::string_view stripped(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// from_chars reads the whole of `text` into `value`, or nothing.
template <typename Number>
std::optional<Number> whole(std::string_view text) {
    text = stripped(text);
    // from_chars takes no sign but '-'; a leading '+' is still a plain number.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Bounds are inclusive: number("2.5", 0, 2.5) gives 2.5, and "1e3" is read as 1000.
std::optional<double> CommandText::number(std::string_view text, double least, double most) {
    const auto value = whole<double>(text);
    // NaN fails both comparisons.
    if (!value || !(*value >= least && *value <= most)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> CommandText::integer(std::string_view text, long least, long most) {
    const auto value = whole<long>(text);
    if (!value || *value < least || *value > most) {
        return std::nullopt;
    }
    return value;
}

// A byte starts a character unless its top two bits are 10. The cut falls before the first byte of
// character kExcerptCharacters + 1, and the ellipsis is added only when a cut happens.
std::string CommandText::excerpt(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kExcerptCharacters) {
            return std::string(text.substr(0, at)) + "…";
        }
    }
    return std::string(text);
}

std::string CommandText::quoted(std::string_view text) {
    return "\"" + excerpt(text) + "\"";
}

}  // namespace lumora::sim
