/*
 * Runs the host program through a shell and gathers what it prints, and builds script text for the
 * tests. runHost writes the script, starts the program with popen, reads its merged output to the
 * end and decodes the exit status. echoedStep cuts one echoed step out of that output, skipForward
 * writes rounds of player taps, and runJourney runs the host into a cleared screenshots folder.
 */
#include "tests/sim/HostRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "tests/platform/foundation/TemporaryFolder.h"

namespace lumora::test {

HostRun runHost(const std::filesystem::path& folder, const std::string& arguments,
                const std::string& lines, std::filesystem::path screenshots) {
    if (screenshots.empty()) {
        screenshots = folder / "shots";
    }
    // `arguments` is spliced into the command unquoted, so the shell splits it into words.
    std::string command = std::string(LUMORA_HOST_PATH) + " --clock fast --screenshots " +
                          screenshots.string() + " " + arguments;
    if (!lines.empty()) {
        const auto script = folder / "script.txt";
        std::ofstream(script) << lines;
        command += " --script " + script.string();
    }
    command += " < /dev/null 2>&1";
    HostRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    // When popen fails, the run keeps exitStatus -1 and has no output.
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer;
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    // A run that did not exit normally, for example one ended by a signal, reports -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string echoedStep(const HostRun& run, const std::string& name) {
    const auto begin = run.output.find("== " + name + "\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = run.output.find("\n== ", begin + 1);
    // With no later step, npos makes substr take the rest of the output.
    return run.output.substr(begin, end == std::string::npos ? end : end - begin);
}

std::string skipForward(int times) {
    std::string lines;
    while (times > 0) {
        lines += "tap #videoPlaybackView\nwait 0.5\n";
        // Up to four skips are taken per round, so 6 gives one round of four skips and one of two.
        for (int tap = 0; tap < 4 && times > 0; ++tap, --times) {
            lines += "tap #fastForwardButton\nwait 0.4\n";
        }
        lines += "wait 3\n";
    }
    return lines;
}

HostRun runJourney(const std::string& name, const std::string& arguments,
                   const std::string& lines) {
    const TemporaryFolder folder;
    const auto shots = std::filesystem::path(LUMORA_JOURNEY_SHOTS) / name;
    std::filesystem::remove_all(shots);
    return runHost(folder.path(), arguments, lines, shots);
}

}  // namespace lumora::test
