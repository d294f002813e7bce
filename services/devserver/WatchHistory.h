#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/DevServerStore.h"

namespace lumora::devserver {

// One user's watch position in one video.
struct WatchRecord {
    std::string videoId{};
    std::string brightcoveId{};
    nlohmann::json currentPosition{};  // the number as the client sent it, seconds
    bool isComplete = false;
    std::chrono::system_clock::time_point lastWatched{};

    // `lastWatched` as the content service writes it: UTC to the second ("2026-05-01T20:15:00Z").
    std::string lastWatchedDate() const;
};

// Every user's watch records, newest first; with a store, kept there too, each change before it
// is answered (a change the store can't keep throws DevServerError and changes nothing). Safe to
// use from the server's worker threads at once; each call answers the user's records as they
// are right after it.
class WatchHistory {
  public:
    // A damaged record in the store is set aside; throws DevServerError when it can't be read.
    explicit WatchHistory(DevServerStore* store = nullptr);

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
    DevServerStore* store_;
    std::map<std::string, std::vector<WatchRecord>> recordsByUser_;
    // Orders the stored records: the newest has the highest.
    std::int64_t lastSequence_ = 0;

    void _load();
    void _store(const std::string& user, const std::string& videoId,
                std::optional<nlohmann::json> value);
};

}  // namespace lumora::devserver
