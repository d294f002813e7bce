#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonText.h"

namespace lumora::devserver {

// Request bodies as JSON. Copying, comparing or printing a JSON value recurses once per level,
// so a hostile body nested tens of thousands deep would overflow a worker's stack: bodies are
// held to the app's own limit while they are parsed, before any deep part is built.
namespace JsonBody {
inline constexpr int kMaximumDepth = JsonText::kMaximumDepth;

struct Parsed {
    // Discarded when the text is not JSON or is nested too deep.
    nlohmann::json value;
    bool tooDeep = false;
};

[[nodiscard]] Parsed parse(std::string_view text);
// Why a body nested too deep is refused (with a 400).
std::string tooDeepMessage();
}  // namespace JsonBody

}  // namespace lumora::devserver
