/*
 * Process helpers for the benchmarks: heap and /proc/self/status readings taken inside a child,
 * runSelf to re-run this binary and collect what it prints, and Google Benchmark's main body.
 */
#include "bench/BenchProcess.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <benchmark/benchmark.h>

extern char** environ;

namespace lumora::bench {

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // The heap in use is the allocated small blocks plus the mmap'd large blocks.
    return info.uordblks + info.hblkhd;
}

std::size_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) {
            // A status line looks like "VmRSS:   12345 kB"; stoul skips the spaces and stops at "
            // kB", so it gives 12641280 bytes. A missing field gives 0.
            return std::stoul(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

std::optional<std::string> runSelf(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>("/proc/self/exe")};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end first; otherwise read would never reach end-of-file.
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    // All output is drained before waitpid, so a child printing more than the pipe holds is not
    // blocked.
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumora::bench
