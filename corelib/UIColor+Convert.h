#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/UIColor.h"

// The colour of a red-green-blue text of exactly six hexadecimal digits ("ff004f"), with or
// without a "0x" prefix, at `alpha`. Anything else answers nullptr rather than a colour made
// from part of the text.
std::shared_ptr<UIColor> colorWithHex(std::string_view hex, CGFloat alpha);
// The same, opaque.
std::shared_ptr<UIColor> colorWithHex(std::string_view hex);
// 0xRRGGBBAA: each byte over 255.
std::shared_ptr<UIColor> colorWithHexValue(std::uint32_t rgba);
// The low 24 bits as 0xRRGGBB, at `alpha`.
std::shared_ptr<UIColor> colorWithHexValue(std::uint32_t rgb, CGFloat alpha);

// Red, green, blue and alpha of colorWithHex(hex); nothing for text that is not a colour.
std::optional<std::array<float, 4>> rgbaColorFromHex(std::string_view hex);

// The colour's red, green, blue and alpha; a grey gives its white in all three. False when the
// colour cannot be read that way.
bool getAndConvertRed(const UIColor& color, CGFloat* red, CGFloat* green, CGFloat* blue,
                      CGFloat* alpha);
// Two lower-case hexadecimal digits per component (each times 255, truncated): "rrggbb", or
// "rrggbbaa" with `withAlpha`.
std::string hexString(const UIColor& color, bool withAlpha);
