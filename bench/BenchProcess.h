#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumora::bench {

// The heap this process has allocated and not freed (mallinfo2), in bytes.
std::size_t heapInUse();

// A field of /proc/self/status in bytes: "VmRSS" now, "VmHWM" at the peak. The peak is this
// program's own from its start; getrusage's would carry the parent's across the exec.
std::size_t statusBytes(const std::string& field);

// Runs this program again with `arguments`, so that a measure starts from a clean process;
// answers what it printed, or nothing when it could not run or did not exit with 0.
std::optional<std::string> runSelf(const std::vector<std::string>& arguments);

// Google Benchmark's own main, for a program whose main first answers its child runs.
int runBenchmarks(int argc, char** argv);

}  // namespace lumora::bench
