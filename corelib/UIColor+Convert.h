#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/UIColor.h"

// The colour of a red-green-blue text of exactly six hexadecimal digits ("ff004f"), with or
// without a "0x" prefix, at `alpha`. Anything else answers nullptr rather than a colour made
// from part of the text.
std::shared_ptr<UIColor> colorWithHex(std::string_view hex, CGFloat alpha);
