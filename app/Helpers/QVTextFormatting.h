#pragma once

#include <string>

// The text in capitals (ASCII letters; other bytes are kept as they are).
std::string QVUppercased(std::string text);

// The strings table's format under `key` with its one "%@" replaced by `argument`.
std::string QVLocalizedFormat(const std::string& key, const std::string& argument);
