#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/DevServerError.h"

namespace SQLite {
class Database;
}

namespace lumora::devserver {

// The devserver's state kept across runs, in a SQLite file of its own: one table per kind of
// record, each record a JSON object under its key. Every write is one transaction in the
// write-ahead log, so a server killed at any moment keeps each change it has answered for.
// Safe from any thread.
class DevServerStore {
  public:
    enum class Kind { account, socialIdentity, session, resetToken, watchRecord };
    struct Write {
        Kind kind;
        std::string key;
        // None: the record is removed.
        std::optional<nlohmann::json> value;
    };

    static constexpr const char* kFileName = "state.sqlite";

    // Opens `folder`/state.sqlite, making the folder (for the user only) and the file when they
    // are missing; the file and its -wal and -shm companions are the user's only. Throws
    // DevServerError naming the file when it can't be made or read, or holds anything but a
    // store of this version; the file is then left as it is.
    static std::unique_ptr<DevServerStore> open(const std::filesystem::path& folder);
    ~DevServerStore();
    DevServerStore(const DevServerStore&) = delete;
    DevServerStore& operator=(const DevServerStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Whether it holds no record of any kind (a new store).
    [[nodiscard]] bool isEmpty() const;
    // Hands `take` every record of `kind` that is a JSON object, as key and value, in the order
    // they were first written; `take` answers whether it could make sense of it. The others are
    // moved out of their table into the table `set_aside` (kind, key, value), so that the rest
    // loads and nothing is lost, and one error line gives their table and how many. Throws
    // DevServerError when the store can't be read.
    using Reader = std::function<bool(const std::string& key, const nlohmann::json& value)>;
    void read(Kind kind, const Reader& take);
    // Writes all of them or, throwing DevServerError, none.
    void write(const std::vector<Write>& writes);

  private:
    DevServerStore(std::filesystem::path path, std::unique_ptr<SQLite::Database> database);
    // Under the lock, in one transaction.
    void _setAside(Kind kind, const std::vector<std::string>& keys);

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::unique_ptr<SQLite::Database> database_;
};

}  // namespace lumora::devserver
