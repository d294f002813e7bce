#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::test {

// A program run by a test, with pipes to its standard input and from its standard output and
// error, and optionally a pair of pipes on its descriptors 3 (it reads) and 4 (it writes).
// Killed and reaped when released.
class ChildProcess {
  public:
    struct Options {
        bool extraPipes = false;
    };

    // `arguments` starts with the program's absolute path. Throws std::runtime_error when it
    // can't be started.
    ChildProcess(const std::vector<std::string>& arguments, Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void writeInput(const std::string& text);
    // Reads the output until it holds `text`, at most `timeout`; answers everything read so
    // far, or nothing when the text didn't come (the output read is kept in `output()`).
    std::optional<std::string> readOutputUntil(const std::string& text,
                                               std::chrono::milliseconds timeout);
    const std::string& output() const { return output_; }

    // The pair of pipes on descriptors 3 and 4.
    int commandPipe() const { return commands_; }
    int answerPipe() const { return answers_; }

    pid_t pid() const { return pid_; }
    // Sends it `signal` (SIGKILL: it ends at once, cleaning nothing up).
    void sendSignal(int signal);

    // Closes its input and waits up to `timeout` for it to end: its exit status (128 + the
    // signal when a signal ended it), or nothing when it is still running.
    std::optional<int> finish(std::chrono::milliseconds timeout);

  private:
    // Waits up to `timeout` for output and reads what came; false once it has ended.
    bool _readSome(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int input_ = -1;
    int outputPipe_ = -1;
    int commands_ = -1;
    int answers_ = -1;
    std::string output_;
};

// The first of `names` found on the PATH, as an absolute path.
std::optional<std::filesystem::path> findProgram(const std::vector<std::string>& names);

}  // namespace lumora::test
