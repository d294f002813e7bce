#include "services/devserver/WatchHistory.h"

#include <algorithm>

namespace lumora::devserver {

std::vector<WatchRecord> WatchHistory::records(const std::string& user) const {
    std::scoped_lock lock(mutex_);
    const auto found = recordsByUser_.find(user);
    return found == recordsByUser_.end() ? std::vector<WatchRecord>{} : found->second;
}

std::map<std::string, std::vector<WatchRecord>> WatchHistory::allRecords() const {
    std::scoped_lock lock(mutex_);
    return recordsByUser_;
}

std::vector<WatchRecord> WatchHistory::save(const std::string& user, WatchRecord record) {
    std::scoped_lock lock(mutex_);
    auto& records = recordsByUser_[user];
    std::erase_if(records, [&](const WatchRecord& old) { return old.videoId == record.videoId; });
    records.insert(records.begin(), std::move(record));
    return records;
}

std::optional<std::vector<WatchRecord>> WatchHistory::remove(const std::string& user,
                                                             const std::string& videoId,
                                                             const std::string& brightcoveId) {
    std::scoped_lock lock(mutex_);
    const auto found = recordsByUser_.find(user);
    if (found == recordsByUser_.end()) {
        return std::nullopt;
    }
    auto& records = found->second;
    const auto removed = std::erase_if(records, [&](const WatchRecord& record) {
        return record.videoId == videoId && record.brightcoveId == brightcoveId;
    });
    if (removed == 0) {
        return std::nullopt;
    }
    return records;
}

}  // namespace lumora::devserver
