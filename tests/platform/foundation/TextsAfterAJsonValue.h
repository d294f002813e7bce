#pragma once

#include <string>
#include <vector>

namespace lumora::test {

using namespace std::string_literals;

// JSON texts with something other than white space after their value, each an object so that
// only the bytes after it refuse it. nlohmann alone takes a NUL for the end of the input.
inline const std::vector<std::string> kTextsWithBytesAfterTheValue = {
    "{\"a\":1}\0"s, "{\"a\":1}\0{{{"s, "{\"a\":1} \0 "s, "{\"a\":1}\n\0\n"s,
    "{\"a\":1} x"s, "{\"a\":1}{}"s,    "{\"a\":1}]"s,
};

// Values with a NUL after them, of every kind.
inline const std::vector<std::string> kValuesThenANul = {
    "123\0"s, "[1]\0xyz"s, "\"a\"\0"s, "true\0"s, "null\0"s, "{}\0"s,
};

}  // namespace lumora::test
