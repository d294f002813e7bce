/*
 * Wraps nlohmann's parser with a NUL check before parsing and a depth limit kept by the parse
 * callback. Every refusal is reported in Parsed, never by exception.
 */
#include "platform/foundation/JsonText.h"

JsonText::Parsed JsonText::read(std::string_view text, int maximumDepth) {
    Parsed parsed;
    // The offset is that of the first NUL: "[1]" followed by a NUL gives offset 3.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        parsed.value = nlohmann::json::value_t::discarded;
        parsed.problem = "a NUL byte at offset " + std::to_string(nul);
        return parsed;
    }
    // `depth` counts the arrays and objects around the one starting; refusing to keep it leaves
    // everything inside unbuilt.
    const auto holdToLimit = [&parsed, maximumDepth](int depth, nlohmann::json::parse_event_t event,
                                                     nlohmann::json&) {
        const bool starts = event == nlohmann::json::parse_event_t::object_start ||
                            event == nlohmann::json::parse_event_t::array_start;
        // With 32, the outermost array starts at depth 0 and the 32nd level at depth 31 and both
        // are kept; a 33rd level starts at depth 32 and is dropped.
        if (starts && depth >= maximumDepth) {
            parsed.tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        parsed.value = nlohmann::json::parse(text, holdToLimit);
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number beyond a double (out_of_range).
        parsed.value = nlohmann::json::value_t::discarded;
        parsed.problem = error.what();
        return parsed;
    }
    // Dropping a part lets the parse itself succeed, so only tooDeep turns the whole value into a
    // refusal.
    if (parsed.tooDeep) {
        parsed.value = nlohmann::json::value_t::discarded;
        parsed.problem = "nested more than " + std::to_string(maximumDepth) + " levels deep";
    }
    return parsed;
}

nlohmann::json JsonText::parse(std::string_view text) {
    return read(text).value;
}
