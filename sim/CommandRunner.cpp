/*
 * Implements the command queue. add and _readInput append to lines_, and _runNext takes one line
 * at a time; after each line ends, the next is posted to the main run loop instead of running
 * inside the command's callback. _run looks the first word up in hostCommands() and opens a
 * transcript of its output, which _end collects and hands to the line's callback. When the queue
 * is empty and more may come, waitingForInput_ marks the runner idle, and new lines wake it.
 * _finish sets done_, stops watching standard input, tells each queued line the host is quitting,
 * and calls finished.
 */
#include "sim/CommandRunner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "sim/CommandText.h"
#include "sim/HostCommands.h"
#include "sim/HostOutput.h"

namespace lumora::sim {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

struct SplitLine {
    std::string name;
    std::string argument;
};

// Splits at the first space only: "type  hello world" gives name "type" and argument "hello
// world". A tab does not split, and a line with no space has an empty argument.
SplitLine split(const std::string& line) {
    const auto space = line.find(' ');
    return {line.substr(0, space), space == std::string::npos ? "" : trimmed(line.substr(space))};
}

}  // namespace

CommandRunner::CommandRunner(HostSession& session, std::function<void()> finished)
    : session_(session), finished_(std::move(finished)) {}

void CommandRunner::add(std::string line) {
    add(std::move(line), nullptr);
}

// Once the run has ended the line is refused at once through `ended`, with no output. Only an idle
// runner is woken, through a posted _runNext, so a line added while a command runs just joins the
// queue.
void CommandRunner::add(std::string line, LineEnded ended, GivenUp givenUp) {
    if (done_) {
        if (ended) {
            ended("the host is quitting", {});
        }
        return;
    }
    lines_.push_back({std::move(line), std::move(ended), std::move(givenUp)});
    if (waitingForInput_) {
        waitingForInput_ = false;
        RunLoop::main().post([this] { _runNext(); });
    }
}

void CommandRunner::keepOpen() {
    keepOpen_ = true;
}

void CommandRunner::stop() {
    _finish();
}

// Only registers the watch: lines read before start() wait in lines_, because _readInput wakes the
// runner only when it is idle.
void CommandRunner::readStandardInput(bool prompt) {
    reading_ = true;
    prompt_ = prompt;
    inputWatch_ =
        RunLoop::main().watchDescriptor(STDIN_FILENO, POLLIN, [this](short) { _readInput(); });
}

void CommandRunner::start() {
    RunLoop::main().post([this] { _runNext(); });
}

// With no lines, reading or keepOpen means idle, and the prompt is printed only on entering that
// state; with neither, the run ends. The text is trimmed here, so a line read with "\r\n" loses
// its "\r".
void CommandRunner::_runNext() {
    if (done_) {
        return;
    }
    if (lines_.empty()) {
        if (reading_ || keepOpen_) {
            if (reading_ && prompt_ && !waitingForInput_) {
                std::fputs("lumora> ", stdout);
                std::fflush(stdout);
            }
            waitingForInput_ = true;
            return;
        }
        _finish();
        return;
    }
    Line next = std::move(lines_.front());
    lines_.pop_front();
    next.text = trimmed(next.text);
    // A line the viewer gave up on before it started ends with this error and counts as a failure.
    if (next.givenUp && *next.givenUp) {
        _end(next, "not run: the viewer page gave up waiting for it");
        return;
    }
    _run(std::move(next));
}

// Failures are counted and printed before the transcript ends. endTranscript also runs for lines
// that never began one, such as comments and unknown commands.
void CommandRunner::_end(const Line& line, std::optional<std::string> error) {
    std::fflush(stdout);
    if (error) {
        _fail(line.text, *error);
    }
    auto output = HostOutput::endTranscript();
    if (line.ended) {
        line.ended(std::move(error), std::move(output));
    }
    RunLoop::main().post([this] { _runNext(); });
}

// Blank lines and lines starting with "#" end with no error. quit answers its own line and then
// ends the run, so the lines behind it are told the host is quitting. Commands are matched by
// exact, case-sensitive name.
void CommandRunner::_run(Line entry) {
    const std::string& line = entry.text;
    if (line.empty() || line.front() == '#') {
        _end(entry, std::nullopt);
        return;
    }
    const SplitLine parts = split(line);
    const std::string& name = parts.name;
    const std::string& argument = parts.argument;
    if (name == "quit") {
        if (entry.ended) {
            entry.ended(std::nullopt, {});
        }
        _finish();
        return;
    }
    const auto& commands = hostCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const HostCommand& known) { return name == known.name; });
    if (command == commands.end()) {
        _end(entry, "unknown command " + CommandText::quoted(name));
        return;
    }
    HostOutput::beginTranscript();
    command->run(session_, argument, [this, entry](std::optional<std::string> error) {
        _end(entry, std::move(error));
    });
}

// A "type" line with an argument hides the argument entirely; any other line shows its name and
// argument, each shortened to kExcerptCharacters.
std::string CommandRunner::shown(const std::string& line) {
    const auto [name, argument] = split(line);
    if (argument.empty()) {
        return CommandText::excerpt(name);
    }
    if (name == "type") {
        return "type (the text is not shown)";
    }
    return CommandText::excerpt(name) + " " + CommandText::excerpt(argument);
}

void CommandRunner::_fail(const std::string& line, const std::string& message) {
    ++failures_;
    std::fprintf(stderr, "lumora: error: %s: %s\n", shown(line).c_str(), message.c_str());
    std::fflush(stderr);
}

// Reads up to 4096 bytes per wake-up and queues each complete line without its newline; a partial
// line waits in inputBuffer_. A read error ends input just as end of file does. An idle runner is
// woken when there is a line to run or input has ended, so _runNext can finish or keep waiting.
void CommandRunner::_readInput() {
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // The end of input: what is left of a last line still runs.
        inputWatch_ = {};
        reading_ = false;
        if (!inputBuffer_.empty()) {
            lines_.push_back({std::move(inputBuffer_), nullptr, nullptr});
            inputBuffer_.clear();
        }
    } else {
        inputBuffer_.append(buffer, static_cast<std::size_t>(count));
        for (auto end = inputBuffer_.find('\n'); end != std::string::npos;
             end = inputBuffer_.find('\n')) {
            lines_.push_back({inputBuffer_.substr(0, end), nullptr, nullptr});
            inputBuffer_.erase(0, end + 1);
        }
    }
    if (waitingForInput_ && (!lines_.empty() || !reading_)) {
        waitingForInput_ = false;
        _runNext();
    }
}

// quit, stop and the end of the lines may all reach here, and only the first call acts. lines_ is
// swapped out before the callbacks run, so a line added from a callback is refused by done_
// instead of being queued.
void CommandRunner::_finish() {
    if (done_) {
        return;
    }
    done_ = true;
    inputWatch_ = {};
    for (const auto& line : std::exchange(lines_, {})) {
        if (line.ended) {
            line.ended("the host is quitting", {});
        }
    }
    finished_();
}

}  // namespace lumora::sim
