#pragma once

#include <memory>
#include <string_view>
#include <variant>

#include "platform/foundation/NSError.h"
#include "platform/ui/UIImage.h"

// Images from the bytes of a PNG or JPEG file, by their signature rather than a declared type.
namespace ImageDecoder {

// Larger images are refused rather than allocated: no screen shows that many pixels.
inline constexpr long kMaximumPixels = 8192L * 8192L;

// The image at `scale`, or an NSURLErrorCannotDecodeContentData error saying why there is none
// (not an image, a damaged or cut-short one, or one too large).
std::variant<std::shared_ptr<UIImage>, NSError> imageWithData(std::string_view data, CGFloat scale);

}  // namespace ImageDecoder
