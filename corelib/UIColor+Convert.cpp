/*
 * Converts between colours and hexadecimal: six-digit red-green-blue text or a packed 32-bit
 * integer becomes a UIColor through UIColor::colorWithRed, and a colour becomes lower-case hex
 * text through its RGB reading. Each byte maps to a fraction over 255 going in and is multiplied
 * by 255 coming out.
 */
#include "corelib/UIColor+Convert.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

namespace {

constexpr std::size_t digitCount = 6;

bool isHexDigit(char character) {
    // The cast stops chars above 0x7F from reaching std::isxdigit as negative values, which it
    // does not take.
    return std::isxdigit(static_cast<unsigned char>(character)) != 0;
}

// The component in bits `shift` to `shift + 7`, as the platform's single-precision fraction.
CGFloat component(std::uint32_t value, int shift) {
    // Example: in 0xff004f, shift 16 picks 0xff and gives 1, shift 8 picks 0x00 and gives 0, and
    // shift 0 picks 0x4f (79) and gives about 0.31.
    return static_cast<float>((value >> shift) & 0xFF) / 255.0F;
}

}  // namespace

std::shared_ptr<UIColor> colorWithHex(std::string_view hex, CGFloat alpha) {
    if (hex.starts_with("0x") || hex.starts_with("0X")) {
        hex.remove_prefix(2);
    }
    // The check runs before parsing because from_chars stops at the first non-digit. Without it,
    // text like "ff00zz" would become a colour made from its first digits. After the check,
    // from_chars' result needs no inspection.
    if (hex.size() != digitCount || !std::all_of(hex.begin(), hex.end(), isHexDigit)) {
        return nullptr;
    }
    std::uint32_t value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    return UIColor::colorWithRed(component(value, 16), component(value, 8), component(value, 0),
                                 alpha);
}

std::shared_ptr<UIColor> colorWithHex(std::string_view hex) {
    return colorWithHex(hex, 1);
}

std::shared_ptr<UIColor> colorWithHexValue(std::uint32_t rgba) {
    return UIColor::colorWithRed(component(rgba, 24), component(rgba, 16), component(rgba, 8),
                                 component(rgba, 0));
}

std::shared_ptr<UIColor> colorWithHexValue(std::uint32_t rgb, CGFloat alpha) {
    return UIColor::colorWithRed(component(rgb, 16), component(rgb, 8), component(rgb, 0), alpha);
}

std::optional<std::array<float, 4>> rgbaColorFromHex(std::string_view hex) {
    const auto color = colorWithHex(hex);
    if (!color) {
        return std::nullopt;
    }
    const UIColor::RGBA rgba = color->rgba();
    return std::array<float, 4>{static_cast<float>(rgba.red), static_cast<float>(rgba.green),
                                static_cast<float>(rgba.blue), static_cast<float>(rgba.alpha)};
}

bool getAndConvertRed(const UIColor& color, CGFloat* red, CGFloat* green, CGFloat* blue,
                      CGFloat* alpha) {
    // The RGB reading already answers a grey with its white in all three components.
    return color.getRed(red, green, blue, alpha);
}

std::string hexString(const UIColor& color, bool withAlpha) {
    CGFloat red = 0;
    CGFloat green = 0;
    CGFloat blue = 0;
    CGFloat alpha = 0;
    getAndConvertRed(color, &red, &green, &blue, &alpha);
    // Truncates rather than rounds: 0.5 gives 127.5, which is written as 7f.
    const auto byte = [](CGFloat fraction) { return static_cast<unsigned>(fraction * 255); };
    std::string text = fmt::format("{:02x}{:02x}{:02x}", byte(red), byte(green), byte(blue));
    if (withAlpha) {
        text += fmt::format("{:02x}", byte(alpha));
    }
    return text;
}
