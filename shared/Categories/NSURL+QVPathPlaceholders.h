#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"

// Image URLs of the content service carry "[width]" and "[height]" (plain or percent-encoded):
// both are filled with the size in pixels on the main screen for `width` x `height` points, and
// the text is re-encoded for a URL query. No value when the result is not a URL.
std::optional<NSURL> qv_urlWithWidth(const NSURL& url, double width, double height);

// Stream URLs with server-side ads carry "%5Bdeviceid%5D" and "%5Bb64-deviceid%5D": they get the
// device identifier and the Base64 text of its UTF-8 bytes. No value when the result is not a URL.
std::optional<NSURL> qv_urlWithDeviceId(const NSURL& url, const std::string& deviceId);
