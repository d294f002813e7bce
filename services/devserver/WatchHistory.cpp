/*
 * Keeps each user's watch records in memory, newest first, and mirrors every change into the
 * optional store as one entry per user and video. The constructor rebuilds the lists from the
 * store, ordering them by the sequence number saved with each entry, and lastSequence_ resumes
 * from the highest one found. save and remove write to the store first and only then change the
 * in-memory list, both under the one mutex, so a write that throws leaves memory as it was.
 */
#include "services/devserver/WatchHistory.h"

#include <algorithm>
#include <cstdint>

#include <date/date.h>

namespace lumora::devserver {

std::string WatchRecord::lastWatchedDate() const {
    // Flooring drops the sub-second part, so 20:15:00.900 prints as 20:15:00 rather than rounding
    // up.
    return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(lastWatched));
}

namespace {

using Kind = DevServerStore::Kind;

// Whole milliseconds since the epoch, the unit _load turns back into a time point.
std::int64_t milliseconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

WatchHistory::WatchHistory(DevServerStore* store) : store_(store) {
    if (store_) {
        _load();
    }
}

// Runs only from the constructor, before any other thread can reach the object, so it takes no
// lock.
void WatchHistory::_load() {
    std::map<std::string, std::vector<std::pair<std::int64_t, WatchRecord>>> loaded;
    store_->read(Kind::watchRecord, [&](const std::string&, const nlohmann::json& stored) {
        const auto field = [&stored](const char* name) {
            return stored.value(name, nlohmann::json());
        };
        const auto user = field("user");
        const auto videoId = field("videoId");
        const auto brightcoveId = field("brightcoveId");
        const auto position = field("currentPosition");
        const auto isComplete = field("isComplete");
        const auto lastWatched = field("lastWatched");
        const auto sequence = field("sequence");
        // Every field must be present with the right JSON type; returning false leaves this entry
        // out and the others still load.
        if (!user.is_string() || !videoId.is_string() || !brightcoveId.is_string() ||
            !position.is_number() || !isComplete.is_boolean() || !lastWatched.is_number_integer() ||
            !sequence.is_number_integer()) {
            return false;
        }
        loaded[user.get<std::string>()].emplace_back(
            sequence.get<std::int64_t>(),
            WatchRecord{.videoId = videoId.get<std::string>(),
                        .brightcoveId = brightcoveId.get<std::string>(),
                        .currentPosition = position,
                        .isComplete = isComplete.get<bool>(),
                        .lastWatched = std::chrono::system_clock::time_point(
                            std::chrono::milliseconds(lastWatched.get<std::int64_t>()))});
        // Tracks the highest sequence so the next save numbers above every stored record.
        lastSequence_ = std::max(lastSequence_, sequence.get<std::int64_t>());
        return true;
    });
    for (auto& [user, records] : loaded) {
        // Highest sequence first, so a record saved later sorts ahead, matching the newest-first
        // order save keeps.
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        auto& kept = recordsByUser_[user];
        for (auto& [sequence, record] : records) {
            kept.push_back(std::move(record));
        }
    }
}

// The key is the JSON array [user, videoId], so a second save of the same video overwrites the
// stored entry; no value deletes it.
void WatchHistory::_store(const std::string& user, const std::string& videoId,
                          std::optional<nlohmann::json> value) {
    if (store_) {
        store_->write(
            {{Kind::watchRecord, nlohmann::json::array({user, videoId}).dump(), std::move(value)}});
    }
}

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
    // Writes before touching the counter or the list, so a throwing store changes neither; after a
    // highest sequence of 6 this entry gets 7.
    _store(user, record.videoId,
           nlohmann::json{{"user", user},
                          {"videoId", record.videoId},
                          {"brightcoveId", record.brightcoveId},
                          {"currentPosition", record.currentPosition},
                          {"isComplete", record.isComplete},
                          {"lastWatched", milliseconds(record.lastWatched)},
                          {"sequence", lastSequence_ + 1}});
    ++lastSequence_;
    auto& records = recordsByUser_[user];
    // At most one record per video: the old one goes wherever it sat, so saving a video again
    // moves it to the front.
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
    const auto matches = [&](const WatchRecord& record) {
        return record.videoId == videoId && record.brightcoveId == brightcoveId;
    };
    // Nothing is written when no record matches both identifiers, so a wrong brightcoveId leaves
    // the store untouched.
    if (std::none_of(records.begin(), records.end(), matches)) {
        return std::nullopt;
    }
    // Deletes by user and videoId only, the same key save wrote.
    _store(user, videoId, std::nullopt);
    std::erase_if(records, matches);
    return records;
}

}  // namespace lumora::devserver
