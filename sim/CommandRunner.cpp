#include "sim/CommandRunner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "sim/HostCommands.h"

namespace lumora::sim {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

CommandRunner::CommandRunner(HostSession& session, std::function<void()> finished)
    : session_(session), finished_(std::move(finished)) {}

void CommandRunner::add(std::string line) {
    lines_.push_back(std::move(line));
}

void CommandRunner::readStandardInput(bool prompt) {
    reading_ = true;
    prompt_ = prompt;
    inputWatch_ =
        RunLoop::main().watchDescriptor(STDIN_FILENO, POLLIN, [this](short) { _readInput(); });
}

void CommandRunner::start() {
    RunLoop::main().post([this] { _runNext(); });
}

void CommandRunner::_runNext() {
    if (done_) {
        return;
    }
    if (lines_.empty()) {
        if (reading_) {
            if (prompt_ && !waitingForInput_) {
                std::fputs("lumora> ", stdout);
                std::fflush(stdout);
            }
            waitingForInput_ = true;
            return;
        }
        _finish();
        return;
    }
    const std::string line = trimmed(lines_.front());
    lines_.pop_front();
    _run(line);
}

void CommandRunner::_run(const std::string& line) {
    if (line.empty() || line.front() == '#') {
        RunLoop::main().post([this] { _runNext(); });
        return;
    }
    const auto space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : trimmed(line.substr(space));
    if (name == "quit") {
        _finish();
        return;
    }
    const auto& commands = hostCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const HostCommand& entry) { return name == entry.name; });
    if (command == commands.end()) {
        _fail(line, "unknown command \"" + name + "\"");
        RunLoop::main().post([this] { _runNext(); });
        return;
    }
    // The device lays its windows out at the end of every turn; what changed since is laid out
    // before a command looks at the screen or touches it.
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        window->layoutIfNeeded();
    }
    command->run(session_, argument, [this, line](std::optional<std::string> error) {
        if (error) {
            _fail(line, *error);
        }
        std::fflush(stdout);
        RunLoop::main().post([this] { _runNext(); });
    });
}

void CommandRunner::_fail(const std::string& line, const std::string& message) {
    ++failures_;
    std::fflush(stdout);
    std::fprintf(stderr, "lumora: error: %s: %s\n", line.c_str(), message.c_str());
    std::fflush(stderr);
}

void CommandRunner::_readInput() {
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // The end of input: what is left of a last line still runs.
        inputWatch_ = {};
        reading_ = false;
        if (!inputBuffer_.empty()) {
            lines_.push_back(std::move(inputBuffer_));
            inputBuffer_.clear();
        }
    } else {
        inputBuffer_.append(buffer, static_cast<std::size_t>(count));
        for (auto end = inputBuffer_.find('\n'); end != std::string::npos;
             end = inputBuffer_.find('\n')) {
            lines_.push_back(inputBuffer_.substr(0, end));
            inputBuffer_.erase(0, end + 1);
        }
    }
    if (waitingForInput_ && (!lines_.empty() || !reading_)) {
        waitingForInput_ = false;
        _runNext();
    }
}

void CommandRunner::_finish() {
    if (done_) {
        return;
    }
    done_ = true;
    inputWatch_ = {};
    finished_();
}

}  // namespace lumora::sim
