/*
 * Runs a program as a child process for tests. Its stdin is fed by a pipe, its stdout and stderr
 * share one pipe, and with extraPipes it also gets a command pipe on descriptor 3 and an answer
 * pipe on descriptor 4. Output is read without blocking into output_, which readOutputUntil grows
 * until a text appears or time runs out. finish closes the child's input and command pipe, then
 * polls for exit while draining output. The destructor sends SIGTERM, waits up to ten seconds
 * through finish, then kills. findProgram returns the first executable match of several names
 * along PATH.
 */
#include "tests/sim/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace lumora::test {

namespace {

using Clock = std::chrono::steady_clock;

// Setting -1 lets later calls, and the >= 0 checks elsewhere, see the descriptor as closed.
void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, Options options) {
    // A program that ended early must show as a failed write, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // The extra pipes start at -1, so when they are not made, the destructor's closeIfOpen skips
    // them.
    int in[2], out[2], commands[2] = {-1, -1}, answers[2] = {-1, -1};
    // O_CLOEXEC keeps the parent's pipe ends out of the program the child executes; only the dup2
    // copies survive exec.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        (options.extraPipes &&
         (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0))) {
        throw std::runtime_error("cannot make pipes for " + arguments.front());
    }
    // argv points into the strings of `arguments`, which stay alive until execv replaces the
    // child.
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    if (pid_ == 0) {
        // dup2 clears close-on-exec on the copies.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        if (options.extraPipes) {
            dup2(commands[0], 3);
            dup2(answers[1], 4);
        }
        // execv returns only on failure. _exit(127) then ends the forked copy without running the
        // parent's atexit handlers or destructors.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes the child's ends, so reading the output pipe sees end-of-file once the
    // child and its descendants close theirs.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    outputPipe_ = out[0];
    // Non-blocking, so a read after poll can never stall the test.
    fcntl(outputPipe_, F_SETFL, O_NONBLOCK);
    if (options.extraPipes) {
        close(commands[0]);
        close(answers[1]);
        commands_ = commands[1];
        answers_ = answers[0];
    }
}

ChildProcess::~ChildProcess() {
    // Asked first, so the host removes its data folder; killed if it won't go.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        finish(std::chrono::seconds(10));
    }
    // Still set only if finish timed out without reaping the child.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeIfOpen(input_);
    closeIfOpen(outputPipe_);
    closeIfOpen(commands_);
    closeIfOpen(answers_);
}

void ChildProcess::writeInput(const std::string& text) {
    std::size_t written = 0;
    while (input_ >= 0 && written < text.size()) {
        // Writes can be partial, so the loop resumes from `written`. With SIGPIPE ignored, a child
        // that has closed stdin makes write fail and the rest of the text is dropped.
        const auto count = write(input_, text.data() + written, text.size() - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

void ChildProcess::sendSignal(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

std::optional<std::string> ChildProcess::readOutputUntil(const std::string& text,
                                                         std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Searches everything gathered so far, including earlier calls, so a marker already seen
    // returns at once. The result is the whole output, not just the new part.
    while (output_.find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A false from _readSome means the output has ended, so the text can never arrive.
        if (left.count() <= 0 || !_readSome(left)) {
            return std::nullopt;
        }
    }
    return output_;
}

bool ChildProcess::_readSome(std::chrono::milliseconds timeout) {
    if (outputPipe_ < 0) {
        // Its output ended: only the wait is left.
        poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    pollfd ready{outputPipe_, POLLIN, 0};
    // A timeout or a poll error counts as "no data yet, keep going"; the caller's deadline decides
    // when to stop.
    if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) {
        return true;
    }
    char buffer[4096];
    const auto count = read(outputPipe_, buffer, sizeof buffer);
    if (count > 0) {
        output_.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
        closeIfOpen(outputPipe_);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::finish(std::chrono::milliseconds timeout) {
    // Closing input and commands gives the child end-of-file on both, so programs that read until
    // input ends can exit.
    closeIfOpen(input_);
    closeIfOpen(commands_);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // For example, a child killed by SIGTERM (15) gives 143, and one exiting with 2 gives
            // 2.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Keeps its output flowing so it never blocks on a full pipe.
        _readSome(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> findProgram(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    // Used when PATH is unset.
    std::string folders = path ? path : "/usr/bin:/bin";
    // Names are tried in order, and a name found anywhere on PATH beats every later name.
    for (const auto& name : names) {
        std::size_t start = 0;
        // The `<=` also tries the empty folder after a trailing ':'. An empty folder yields a bare
        // relative name, checked against the current directory.
        while (start <= folders.size()) {
            const auto end = std::min(folders.find(':', start), folders.size());
            const std::filesystem::path candidate =
                std::filesystem::path(folders.substr(start, end - start)) / name;
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

}  // namespace lumora::test
