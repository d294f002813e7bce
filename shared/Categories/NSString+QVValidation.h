#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one presence test of text: YES when the text, trimmed of white space and line breaks at
// both ends (Unicode's, not only ASCII's), still has a character. Absent text answers NO.
bool isNotNullOrEmpty(std::string_view text);
bool isNotNullOrEmpty(const std::string& text);
bool isNotNullOrEmpty(const char* text);
bool isNotNullOrEmpty(const std::optional<std::string>& text);

// The text without the white space and line breaks (as above) at both ends.
std::string trimmingWhitespaceAndNewlines(std::string_view text);
