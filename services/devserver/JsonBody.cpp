#include "services/devserver/JsonBody.h"

#include <fmt/format.h>

namespace lumora::devserver {

JsonBody::Parsed JsonBody::parse(std::string_view text) {
    Parsed parsed;
    // `depth` counts the arrays and objects around the one starting; refusing to keep it leaves
    // everything inside unbuilt.
    const auto holdToLimit = [&parsed](int depth, nlohmann::json::parse_event_t event,
                                       nlohmann::json&) {
        const bool starts = event == nlohmann::json::parse_event_t::object_start ||
                            event == nlohmann::json::parse_event_t::array_start;
        if (starts && depth >= kMaximumDepth) {
            parsed.tooDeep = true;
            return false;
        }
        return true;
    };
    parsed.value = nlohmann::json::parse(text, holdToLimit, /*allow_exceptions=*/false);
    if (parsed.tooDeep) {
        parsed.value = nlohmann::json::value_t::discarded;
    }
    return parsed;
}

std::string JsonBody::tooDeepMessage() {
    return fmt::format("the JSON is nested more than {} levels deep", kMaximumDepth);
}

}  // namespace lumora::devserver
