#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// JSON text from outside, read strictly: one value with nothing but white space around it.
// nlohmann alone takes a NUL byte for the end of the input, so it would read `[1]`, a NUL and
// anything after as `[1]`; no JSON text holds a raw NUL, so such text is refused here.
namespace JsonText {

// How deep the app lets JSON from outside nest (pushes, the devserver's bodies, cast messages).
inline constexpr int kMaximumDepth = 32;

struct Parsed {
    // Discarded when the text is refused.
    nlohmann::json value;
    // Why it was refused, when it was.
    std::string problem;
    bool tooDeep = false;
};

// For the service answers' mapper alone: it reads a document in bulk without building its parts
// and refuses a dictionary nested too deep itself, so what it ignores may nest to any depth.
inline constexpr int kAnyDepth = std::numeric_limits<int>::max();

// Arrays and objects nested deeper than `maximumDepth` are refused while the text is read,
// before any deep part is built: copying, comparing or printing a value recurses once a level,
// so hostile text nested tens of thousands deep would otherwise overflow the stack later.
Parsed read(std::string_view text, int maximumDepth = kMaximumDepth);

// The value, or a discarded one when the text is refused.
nlohmann::json parse(std::string_view text);

}  // namespace JsonText
