#include "sim/ViewerCommand.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sim/HostCommands.h"

namespace lumora::sim {

namespace {

constexpr std::size_t kArgumentLimit = 2000;
constexpr std::size_t kFileNameLimit = 100;

ViewerCommand refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

bool isOneLineOfText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool isPlainFileName(const std::string& name) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    };
    return !name.empty() && name.size() <= kFileNameLimit && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), allowed);
}

}  // namespace

ViewerCommand ViewerCommand::fromRequestBody(std::string_view body) {
    const auto request = nlohmann::json::parse(body, nullptr, false);
    if (!request.is_object()) {
        return refused("the request is not a JSON object");
    }
    for (const auto& [key, value] : request.items()) {
        if (key != "command" && key != "argument") {
            return refused("unexpected field \"" + key + "\"");
        }
        if (!value.is_string()) {
            return refused("\"" + key + "\" must be text");
        }
    }
    const std::string name = request.value("command", "");
    const auto& commands = hostCommands();
    if (std::none_of(commands.begin(), commands.end(),
                     [&](const HostCommand& command) { return name == command.name; })) {
        return refused("unknown command \"" + name + "\"");
    }
    const std::string argument = request.value("argument", "");
    if (argument.size() > kArgumentLimit || !isOneLineOfText(argument)) {
        return refused("the argument must be one line of text, at most 2000 bytes");
    }
    if (name == "screenshot" && !isPlainFileName(argument)) {
        return refused("a screenshot from the page needs a plain file name");
    }
    return {argument.empty() ? name : name + " " + argument, {}};
}

}  // namespace lumora::sim
