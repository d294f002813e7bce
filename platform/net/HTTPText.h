#pragma once

#include <string>

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, so that it can go into a
// JSON dictionary that others will dump.
std::string validUTF8(const std::string& text);

// `text` with ASCII letters in lower case (schemes, media types).
std::string lowercaseASCII(std::string text);
