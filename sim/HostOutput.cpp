#include "sim/HostOutput.h"

#include <cstdio>
#include <utility>

namespace lumora::sim {

// A command printing a whole megabyte (a long `server requests`) is cut in the transcript only.
constexpr std::size_t kTranscriptLimit = 1 << 20;

std::optional<std::string>& HostOutput::transcript() {
    static std::optional<std::string> open;
    return open;
}

void HostOutput::print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    auto& open = transcript();
    if (open && open->size() < kTranscriptLimit) {
        open->append(text.substr(0, kTranscriptLimit - open->size()));
    }
}

void HostOutput::beginTranscript() {
    transcript().emplace();
}

std::string HostOutput::endTranscript() {
    auto& open = transcript();
    std::string text = open ? std::move(*open) : std::string();
    open.reset();
    return text;
}

}  // namespace lumora::sim
