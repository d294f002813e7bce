#pragma once

#include <string>

// The text in capitals by Unicode's full case mapping ("straße" gives "STRASSE"); bytes that are
// not UTF-8 are kept as they are.
std::string QVUppercased(std::string text);

// The strings table's format under `key` with its one "%@" replaced by `argument`.
std::string QVLocalizedFormat(const std::string& key, const std::string& argument);
