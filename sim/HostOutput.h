#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::sim {

// What the host's commands print: it goes to standard output and, while a command runs, into
// that command's transcript, which the viewer page shows beside the command. Main run loop only.
class HostOutput {
  public:
    static void print(std::string_view text);

    // Starts the transcript of the command about to run (a transcript still open is dropped).
    static void beginTranscript();
    // Ends the open transcript and answers what was printed into it.
    static std::string endTranscript();

  private:
    static std::optional<std::string>& transcript();
};

}  // namespace lumora::sim
