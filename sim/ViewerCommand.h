#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::sim {

// A command the viewer page asks the host to run, as the JSON object {"command": NAME,
// "argument": TEXT}, checked: the name must be one of the host's commands and the argument one
// line of printable text; a screenshot's only a plain file name, so a page writes nowhere but the
// screenshots folder.
struct ViewerCommand {
    // How long the page waits for a command to end; `wait` and `idle` from the page end sooner.
    static constexpr std::chrono::seconds kPageLimit{90};

    // The host's line to run, when the request is accepted.
    std::optional<std::string> line;
    // Why it was refused, otherwise.
    std::string refusal;

    static ViewerCommand fromRequestBody(std::string_view body);
};

}  // namespace lumora::sim
