/*
 * Turns CSS value text into colours and point lengths. Every reader first passes the text through
 * keyword, so matching ignores case and surrounding white space. The helpers insist that the whole
 * remaining text parses and give null or nullopt otherwise. color tries hex, then rgb()/rgba(),
 * then named keywords. length strips a known unit suffix and scales the number. fontSize tries the
 * size keywords before falling back to length.
 */
#include "platform/ui/CSSValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The whole of `text` as a number.
std::optional<double> number(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod must consume every character: "12px" stops at 'p' and gives none, which is how a
    // leftover unit is refused.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Only lower-case hex digits are read; callers lower-case the text first.
std::optional<int> hexDigit(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

std::shared_ptr<UIColor> hexColor(const std::string& digits) {
    std::vector<int> values;
    for (const char c : digits) {
        const auto digit = hexDigit(c);
        if (!digit) {
            return nullptr;
        }
        values.push_back(*digit);
    }
    // The 3-digit form repeats each digit: 'f' is 15 and 15 * 17 = 255, so "#f80" equals
    // "#ff8800". Any other digit count gives null.
    if (values.size() == 3) {
        return UIColor::colorWithRed(values[0] * 17 / 255.0, values[1] * 17 / 255.0,
                                     values[2] * 17 / 255.0, 1);
    }
    if (values.size() == 6) {
        return UIColor::colorWithRed((values[0] * 16 + values[1]) / 255.0,
                                     (values[2] * 16 + values[3]) / 255.0,
                                     (values[4] * 16 + values[5]) / 255.0, 1);
    }
    return nullptr;
}

std::shared_ptr<UIColor> functionalColor(const std::string& arguments, bool withAlpha) {
    std::vector<double> values;
    std::stringstream stream(arguments);
    std::string part;
    // Each comma-separated argument must be a number, or a percentage that is multiplied by 2.55;
    // anything else gives null.
    while (std::getline(stream, part, ',')) {
        part = CSSValue::keyword(part);
        const bool percent = !part.empty() && part.back() == '%';
        if (percent) {
            part.pop_back();
        }
        const auto value = number(part);
        if (!value) {
            return nullptr;
        }
        values.push_back(percent ? *value * 2.55 : *value);
    }
    if (values.size() != (withAlpha ? 4u : 3u)) {
        return nullptr;
    }
    // Channels are clamped to 0..255 before being scaled to 0..1, so "rgb(300, 0, 0)" is pure red;
    // alpha is clamped to 0..1 directly.
    const auto channel = [](double value) { return std::clamp(value, 0.0, 255.0) / 255.0; };
    return UIColor::colorWithRed(channel(values[0]), channel(values[1]), channel(values[2]),
                                 withAlpha ? std::clamp(values[3], 0.0, 1.0) : 1.0);
}

}  // namespace

std::string CSSValue::keyword(const std::string& source) {
    const auto first = source.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos) {
        return "";
    }
    std::string text = source.substr(first, source.find_last_not_of(" \t\r\n\f") - first + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::shared_ptr<UIColor> CSSValue::color(const std::string& source) {
    const std::string text = CSSValue::keyword(source);
    if (text.starts_with('#')) {
        return hexColor(text.substr(1));
    }
    // The text must start with the function name and end with ')'. Only what lies between is
    // parsed, and the argument count must fit the name: four for rgba, three for rgb.
    for (const bool withAlpha : {true, false}) {
        const std::string name = withAlpha ? "rgba(" : "rgb(";
        if (text.starts_with(name) && text.ends_with(')')) {
            return functionalColor(text.substr(name.size(), text.size() - name.size() - 1),
                                   withAlpha);
        }
    }
    static const std::map<std::string, const char*> keywords = {
        {"black", "000000"},  {"white", "ffffff"},  {"red", "ff0000"},     {"green", "008000"},
        {"blue", "0000ff"},   {"gray", "808080"},   {"grey", "808080"},    {"silver", "c0c0c0"},
        {"maroon", "800000"}, {"purple", "800080"}, {"fuchsia", "ff00ff"}, {"lime", "00ff00"},
        {"olive", "808000"},  {"yellow", "ffff00"}, {"navy", "000080"},    {"teal", "008080"},
        {"aqua", "00ffff"},   {"orange", "ffa500"},
    };
    // Named colours are stored as 6-digit hex and read through hexColor; an unknown name gives
    // null.
    if (text == "transparent") {
        return UIColor::clearColor();
    }
    const auto keyword = keywords.find(text);
    return keyword != keywords.end() ? hexColor(keyword->second) : nullptr;
}

std::optional<CGFloat> CSSValue::length(const std::string& source, CGFloat emSize,
                                        CGFloat percentOf) {
    const std::string text = CSSValue::keyword(source);
    struct Unit {
        const char* suffix;
        CGFloat factor;
    };
    // "rem" comes before "em" because every "rem" text also ends with "em": checked first, "em"
    // would turn "2rem" into the bad number "2r". With emSize 12, "1.5em" gives 18 and "12pt"
    // gives 16.
    const std::array<Unit, 5> units = {
        {{"px", 1}, {"pt", 4.0 / 3.0}, {"rem", 16}, {"em", emSize}, {"%", percentOf / 100}}};
    for (const auto& unit : units) {
        if (text.ends_with(unit.suffix)) {
            const auto value = number(text.substr(0, text.size() - std::strlen(unit.suffix)));
            return value ? std::optional<CGFloat>(*value * unit.factor) : std::nullopt;
        }
    }
    // Without a unit, only zero is a length: "0" gives 0 and "5" gives none.
    const auto value = number(text);
    return value && *value == 0 ? std::optional<CGFloat>(0) : std::nullopt;
}

std::optional<CGFloat> CSSValue::fontSize(const std::string& source, CGFloat parentSize) {
    static const std::map<std::string, CGFloat> keywords = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32},
    };
    const std::string text = CSSValue::keyword(source);
    // Keywords are absolute sizes. "smaller" and "larger" scale the parent's size, so a parent of
    // 18 gives 15 or 21.6.
    if (const auto keyword = keywords.find(text); keyword != keywords.end()) {
        return keyword->second;
    }
    if (text == "smaller" || text == "larger") {
        return parentSize * (text == "smaller" ? 5.0 / 6.0 : 1.2);
    }
    // Both em and % refer to the parent's size here, so "150%" of a 12-point parent gives 18. Zero
    // and negative results are rejected.
    const auto size = length(text, parentSize, parentSize);
    return size && *size > 0 ? size : std::nullopt;
}
