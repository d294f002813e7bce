#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Cancellation.h"
#include "sim/HostSession.h"

namespace lumora::sim {

// Runs the host's commands one after the other on the main run loop, each once the one before
// has finished: first the lines given, then, when asked, the lines typed on standard input. A
// failing or unknown command prints one error line and the run goes on. `quit`, or the end of
// the lines (unless kept open), ends the run: `finished` is called once.
class CommandRunner {
  public:
    // A line's end: its error, if any, and what the command printed.
    using LineEnded = std::function<void(std::optional<std::string> error, std::string output)>;

    CommandRunner(HostSession& session, std::function<void()> finished);

    // Set by a viewer that stopped waiting for its line: a line given up on before it starts is
    // not run (the terminal says so); one under way runs to its end.
    using GivenUp = std::shared_ptr<const std::atomic<bool>>;

    void add(std::string line);
    // A line whose end `ended` hears of (also when the run ends first).
    void add(std::string line, LineEnded ended, GivenUp givenUp = nullptr);
    // The run waits for more lines when it has none, until `quit` or `stop` (a viewer may send
    // some at any time).
    void keepOpen();
    // Ends the run after the command under way.
    void stop();
    // Goes on with standard input after the lines given, until it ends; `prompt` for a terminal.
    void readStandardInput(bool prompt);
    // Starts on a later turn of the run loop.
    void start();

    int failureCount() const { return failures_; }
    // The line as the terminal and the viewer page show it: an excerpt of a long one, and the
    // text of `type` hidden (it may be a password).
    static std::string shown(const std::string& line);

  private:
    struct Line {
        std::string text;
        LineEnded ended;
        GivenUp givenUp;
    };

    void _runNext();
    void _end(const Line& line, std::optional<std::string> error);
    void _run(Line line);
    void _fail(const std::string& line, const std::string& message);
    void _readInput();
    void _finish();

    HostSession& session_;
    std::function<void()> finished_;
    std::deque<Line> lines_;
    Cancellation inputWatch_;
    std::string inputBuffer_;
    bool reading_ = false;
    bool prompt_ = false;
    bool keepOpen_ = false;
    bool waitingForInput_ = false;
    bool done_ = false;
    int failures_ = 0;
};

}  // namespace lumora::sim
