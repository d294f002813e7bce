#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::devserver {

// One user's watch position in one video.
struct WatchRecord {
    std::string videoId{};
    std::string brightcoveId{};
    nlohmann::json currentPosition{};  // the number as the client sent it, seconds
    bool isComplete = false;
    std::chrono::system_clock::time_point lastWatched{};
};

// Every user's watch records, in memory, newest first. Safe to use from the server's worker
// threads at once; each call answers the user's records as they are right after it.
class WatchHistory {
  public:
    std::vector<WatchRecord> records(const std::string& user) const;
    // Every user's records, by user.
    std::map<std::string, std::vector<WatchRecord>> allRecords() const;
    // Replaces the user's record of the same video, if any, and puts the record first.
    std::vector<WatchRecord> save(const std::string& user, WatchRecord record);
    // No value when the user has no record of that video with that platform identifier.
    [[nodiscard]] std::optional<std::vector<WatchRecord>> remove(const std::string& user,
                                                                 const std::string& videoId,
                                                                 const std::string& brightcoveId);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<WatchRecord>> recordsByUser_;
};

}  // namespace lumora::devserver
