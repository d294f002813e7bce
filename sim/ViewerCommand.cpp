/*
 * Turns a JSON request from the viewer page into one host command line, or a reason to refuse it.
 * The checks run in order: nesting depth, object shape, only "command" and "argument" fields
 * holding strings, a known command name, argument length and control characters, then page limits
 * for `screenshot` and `wait`.
 */
#include "sim/ViewerCommand.h"

#include <algorithm>

#include <fmt/format.h>

#include "services/devserver/JsonBody.h"
#include "sim/CommandText.h"
#include "sim/HostCommands.h"

namespace lumora::sim {

namespace {

constexpr std::size_t kArgumentLimit = 2000;
constexpr std::size_t kFileNameLimit = 100;
// A page command ends well within the page's limit, `idle` too.
constexpr double kPageWaitLimit = 60;
// Checked at compile time, so a page's wait or idle always ends before the page gives up.
static_assert(kPageWaitLimit < ViewerCommand::kPageLimit.count() &&
              kIdleLimit < ViewerCommand::kPageLimit.count());

// A refusal carries no command line, only the reason.
ViewerCommand refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

bool isOneLineOfText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, newline and tab included, and DEL are refused. Bytes of 0x80 and above
        // pass, so UTF-8 text is allowed.
        return byte < 0x20 || byte == 0x7f;
    });
}

bool isPlainFileName(const std::string& name) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    };
    // No slash can appear and no leading dot is allowed. The name therefore stays a plain file
    // inside the screenshots folder.
    return !name.empty() && name.size() <= kFileNameLimit && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), allowed);
}

}  // namespace

ViewerCommand ViewerCommand::fromRequestBody(std::string_view body) {
    const auto [request, tooDeep] = lumora::devserver::JsonBody::parse(body);
    if (tooDeep) {
        return refused(lumora::devserver::JsonBody::tooDeepMessage());
    }
    if (!request.is_object()) {
        return refused("the request is not a JSON object");
    }
    for (const auto& [key, value] : request.items()) {
        if (key != "command" && key != "argument") {
            return refused("unexpected field " + CommandText::quoted(key));
        }
        if (!value.is_string()) {
            return refused("\"" + key + "\" must be text");
        }
    }
    // A missing "command" reads as empty text, which matches no command.
    const std::string name = request.value("command", "");
    const auto& commands = hostCommands();
    if (std::none_of(commands.begin(), commands.end(),
                     [&](const HostCommand& command) { return name == command.name; })) {
        return refused("unknown command " + CommandText::quoted(name));
    }
    const std::string argument = request.value("argument", "");
    // The length is counted in bytes, not characters.
    if (argument.size() > kArgumentLimit || !isOneLineOfText(argument)) {
        return refused("the argument must be one line of text, at most 2000 bytes");
    }
    if (name == "screenshot" && !isPlainFileName(argument)) {
        return refused("a screenshot from the page needs a plain file name");
    }
    // A wait is refused when `CommandText::number` won't accept its argument within 0 to
    // `kPageWaitLimit`.
    if (name == "wait" && !CommandText::number(argument, 0, kPageWaitLimit)) {
        return refused(fmt::format("a wait from the page takes at most {} s", kPageWaitLimit));
    }
    // The name and argument are joined by one space: {"command":"wait","argument":"2"} gives "wait
    // 2". An empty argument gives the bare name.
    return {argument.empty() ? name : name + " " + argument, {}};
}

}  // namespace lumora::sim
