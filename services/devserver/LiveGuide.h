#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora::devserver {

// The live programme guide: each channel repeats its schedule back to back for ever (counted from
// 1970), so every channel always has a broadcast on air and the guide at any moment is the same
// whenever it is asked for. Read-only after loading; any thread may call it.
class LiveGuide {
  public:
    // Reads live-channels.json. Throws DevServerError when a channel has no schedule or a
    // programme lasts no time.
    static LiveGuide load(const std::filesystem::path& directory, std::string_view host);

    // The "live-epg" document: every channel with its broadcasts from six hours before `now` to
    // eighteen hours after it, in order.
    nlohmann::json at(std::chrono::system_clock::time_point now) const;
    // The title of the programme `channel` (its "title") shows at `instant`; no value for a
    // channel the guide does not have.
    std::optional<std::string> programmeAt(const std::string& channel,
                                           std::chrono::system_clock::time_point instant) const;
    // The channels as the sample data gives them, with their schedules.
    const nlohmann::json& channels() const { return channels_; }

  private:
    nlohmann::json channels_;
};

}  // namespace lumora::devserver
