#include "corelib/UIColor+Convert.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::size_t digitCount = 6;

bool isHexDigit(char character) {
    return std::isxdigit(static_cast<unsigned char>(character)) != 0;
}

// The component in bits `shift` to `shift + 7`, as the platform's single-precision fraction.
CGFloat component(std::uint32_t value, int shift) {
    return static_cast<float>((value >> shift) & 0xFF) / 255.0F;
}

}  // namespace

std::shared_ptr<UIColor> colorWithHex(std::string_view hex, CGFloat alpha) {
    if (hex.starts_with("0x") || hex.starts_with("0X")) {
        hex.remove_prefix(2);
    }
    if (hex.size() != digitCount || !std::all_of(hex.begin(), hex.end(), isHexDigit)) {
        return nullptr;
    }
    std::uint32_t value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    return UIColor::colorWithRed(component(value, 16), component(value, 8), component(value, 0),
                                 alpha);
}
