/*
 * Fills placeholders in URL text: [width] and [height] become pixel counts at the main screen's
 * scale, and the device id placeholders become the id as given or Base64-encoded.
 */
#include "shared/Categories/NSURL+QVPathPlaceholders.h"

#include <cstdio>
#include <string_view>

#include "platform/foundation/Base64.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UIScreen.h"

namespace {

void replaceOccurrences(std::string& text, std::string_view placeholder,
                        std::string_view replacement) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
    }
}

// "%.0f": to the nearest whole number, no decimals.
std::string wholePixels(double pixels) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", pixels);
    return text;
}

}  // namespace

std::optional<NSURL> qv_urlWithWidth(const NSURL& url, double width, double height) {
    const double scale = UIScreen::mainScreen()->scale();
    // Decoded first so bracket placeholders stored as %5B...%5D match, then the whole text is
    // encoded again for the query.
    auto text = stringByRemovingPercentEncoding(url.absoluteString());
    if (!text) {
        return std::nullopt;
    }
    // Width 100 on a scale-2 screen gives "200".
    replaceOccurrences(*text, "[width]", wholePixels(width * scale));
    replaceOccurrences(*text, "[height]", wholePixels(height * scale));
    return NSURL::URLWithString(
        stringByAddingPercentEncodingWithAllowedCharacters(*text, NSCharacterSet::URLQueryAllowed));
}

std::optional<NSURL> qv_urlWithDeviceId(const NSURL& url, const std::string& deviceId) {
    std::string text = url.absoluteString();
    // Matches the encoded bracket forms in the absolute string as it stands, without decoding it.
    replaceOccurrences(text, "%5Bdeviceid%5D", deviceId);
    replaceOccurrences(text, "%5Bb64-deviceid%5D", Base64::encode(deviceId));
    return NSURL::URLWithString(text);
}
