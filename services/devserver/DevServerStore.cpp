#include "services/devserver/DevServerStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

namespace lumora::devserver {

namespace {

constexpr int kSchemaVersion = 2;
// Writers take turns through the store's own lock; this covers another process on the file.
constexpr int kBusyTimeoutMs = 1000;
constexpr std::array kKinds = {DevServerStore::Kind::account, DevServerStore::Kind::socialIdentity,
                               DevServerStore::Kind::session, DevServerStore::Kind::resetToken,
                               DevServerStore::Kind::watchRecord};

const char* tableOf(DevServerStore::Kind kind) {
    switch (kind) {
        case DevServerStore::Kind::account:
            return "accounts";
        case DevServerStore::Kind::socialIdentity:
            return "social_identities";
        case DevServerStore::Kind::session:
            return "sessions";
        case DevServerStore::Kind::resetToken:
            return "reset_tokens";
        case DevServerStore::Kind::watchRecord:
            return "watch_records";
    }
    // Reached only by a value outside the enumerators; every path still returns a table name.
    return "accounts";
}

void makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), error);
    }
    // The parents are made first, so mkdir makes only the last folder, with mode 0700; EEXIST is
    // let through for a folder made between the check and this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw DevServerError(fmt::format("cannot make the devserver's data folder {}: {}",
                                         folder.string(), std::strerror(errno)));
    }
}

// SQLite makes its -wal and -shm files with the mode of the database file.
void makeUserOnlyFile(const std::filesystem::path& path) {
    // O_EXCL makes the file only when it is absent, with mode 0600; an existing file keeps its
    // mode and contents.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0) {
        ::close(file);
    } else if (errno != EEXIST) {
        throw DevServerError(fmt::format("cannot make the devserver's store {}: {}", path.string(),
                                         std::strerror(errno)));
    }
}

// SQLite would reset the -wal and -shm companions of a file it fails to read, so a file that
// does not start like a database is refused before SQLite opens it.
bool startsLikeADatabase(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 16> header{};
    file.read(header.data(), header.size());
    // Accepts an empty file, as makeUserOnlyFile leaves a new one, or one whose first 16 bytes are
    // the literal's 15 letters and its terminating NUL; a file of 1 to 15 bytes is refused.
    return file.gcount() == 0 ||
           (file.gcount() == static_cast<std::streamsize>(header.size()) &&
            std::memcmp(header.data(), "SQLite format 3", header.size()) == 0);
}

void makeTable(SQLite::Database& database, DevServerStore::Kind kind) {
    database.exec(fmt::format(
        "CREATE TABLE {} (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", tableOf(kind)));
}

// Version 1 kept the password-reset mails, their links' tokens in clear and never expiring: they
// go, zeroed where they lay, and their links with them. Within the caller's transaction.
void dropTheMails(SQLite::Database& database) {
    // With secure_delete on, the pages freed by dropping the table are overwritten with zeros
    // instead of staying in the file.
    database.exec("PRAGMA secure_delete = ON");
    database.exec("DROP TABLE IF EXISTS mails");
    // set_aside exists only once some record has been set aside, hence the check; mails set aside
    // earlier go too.
    if (database.tableExists("set_aside")) {
        database.exec("DELETE FROM set_aside WHERE kind = 'mails'");
    }
    // The reset-token table is made here, and the caller commits it together with the raised
    // version.
    makeTable(database, DevServerStore::Kind::resetToken);
    database.exec(fmt::format("PRAGMA user_version = {}", kSchemaVersion));
}

// Answers why the file can't be this version's store, or nothing when it is (now).
std::string makeTables(SQLite::Database& database) {
    // IMMEDIATE takes the write lock before the version is read, so another process can't create
    // or upgrade the tables between the check and the change. A path that returns without commit
    // rolls back, having written nothing.
    SQLite::Transaction transaction(database, SQLite::TransactionBehavior::IMMEDIATE);
    const bool hasTables =
        database.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'table'").getInt() > 0;
    const int version = database.execAndGet("PRAGMA user_version").getInt();
    if (version == kSchemaVersion) {
        return {};
    }
    if (version == 1) {
        dropTheMails(database);
        transaction.commit();
        return {};
    }
    // Any other version, or version 0 in a file that already has tables, is some other database
    // and is left untouched; a file with user_version 3 is refused with "(version 3)".
    if (version != 0 || hasTables) {
        return fmt::format("it is no devserver store of version {} (version {})", kSchemaVersion,
                           version);
    }
    for (const auto kind : kKinds) {
        makeTable(database, kind);
    }
    database.exec(fmt::format("PRAGMA user_version = {}", kSchemaVersion));
    transaction.commit();
    return {};
}

}  // namespace

DevServerStore::DevServerStore(std::filesystem::path path,
                               std::unique_ptr<SQLite::Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}

// Defined here, where SQLite::Database is a complete type, as destroying the unique_ptr requires.
DevServerStore::~DevServerStore() = default;

// The folder and file are made before the header check, and the database is opened without the
// create flag because the file exists by then. Nothing is written until the integrity and version
// checks pass.
std::unique_ptr<DevServerStore> DevServerStore::open(const std::filesystem::path& folder) {
    makeFolder(folder);
    auto path = folder / kFileName;
    makeUserOnlyFile(path);
    const auto refusal = [&path](const std::string& reason) {
        return DevServerError(
            fmt::format("cannot open the devserver's store {}: {}", path.string(), reason));
    };
    if (!startsLikeADatabase(path)) {
        throw refusal("it is not a SQLite database");
    }
    std::unique_ptr<SQLite::Database> database;
    std::string problem;
    try {
        database = std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE,
                                                      kBusyTimeoutMs);
        const std::string check = database->execAndGet("PRAGMA quick_check").getString();
        if (check != "ok") {
            // The if's initializer stores makeTables's refusal in problem, and the journal
            // settings run only when it is empty.
            problem = "its integrity check found " + check;
        } else if (problem = makeTables(*database); problem.empty()) {
            // The log a run cut short left, or an upgrade, may hold rows since removed. (Before
            // the mode is set: the first checkpoint after it finds the table locked.)
            database->execAndGet("PRAGMA wal_checkpoint(TRUNCATE)");
            database->execAndGet("PRAGMA journal_mode = WAL");
            // In the write-ahead log a committed transaction outlives the process at once; only
            // a power cut could lose the last ones.
            database->exec("PRAGMA synchronous = NORMAL");
        }
    } catch (const SQLite::Exception& exception) {
        // Any SQLite failure becomes the reason given in the same refusal.
        problem = exception.what();
    }
    if (!problem.empty()) {
        throw refusal(problem);
    }
    return std::unique_ptr<DevServerStore>(new DevServerStore(path, std::move(database)));
}

bool DevServerStore::isEmpty() const {
    std::scoped_lock lock(mutex_);
    try {
        for (const auto kind : kKinds) {
            // Returns at the first table holding a row; a new store checks all five and finds
            // none.
            const auto count =
                database_->execAndGet(fmt::format("SELECT count(*) FROM {}", tableOf(kind)));
            if (count.getInt() > 0) {
                return false;
            }
        }
        return true;
    } catch (const SQLite::Exception& exception) {
        throw DevServerError(fmt::format("cannot read the devserver's store {}: {}", path_.string(),
                                         exception.what()));
    }
}

void DevServerStore::read(Kind kind, const Reader& take) {
    std::scoped_lock lock(mutex_);
    std::vector<std::string> damaged;
    try {
        {
            // rowid order is the order the rows were first inserted. The statement's scope ends
            // before _setAside changes the same table.
            SQLite::Statement query(
                *database_, fmt::format("SELECT key, value FROM {} ORDER BY rowid", tableOf(kind)));
            while (query.executeStep()) {
                auto key = query.getColumn(0).getString();
                const auto value = JsonText::parse(query.getColumn(1).getString());
                // A value that isn't a JSON object, or one that take declines, is remembered by
                // its key and moved aside after the loop.
                if (!value.is_object() || !take(key, value)) {
                    damaged.push_back(std::move(key));
                }
            }
        }
        _setAside(kind, damaged);
    } catch (const SQLite::Exception& exception) {
        throw DevServerError(fmt::format("cannot read the devserver's store {}: {}", path_.string(),
                                         exception.what()));
    }
}

void DevServerStore::write(const std::vector<Write>& writes) {
    if (writes.empty()) {
        return;
    }
    std::scoped_lock lock(mutex_);
    try {
        // One IMMEDIATE transaction for the whole batch: an exception before commit rolls every
        // write back.
        SQLite::Transaction transaction(*database_, SQLite::TransactionBehavior::IMMEDIATE);
        for (const auto& write : writes) {
            const char* table = tableOf(write.kind);
            if (write.value) {
                // On a known key the upsert updates the value in place, so the row keeps its rowid
                // and read still yields it in the order it was first written.
                SQLite::Statement upsert(
                    *database_, fmt::format("INSERT INTO {} (key, value) VALUES (?, ?) ON CONFLICT "
                                            "(key) DO UPDATE SET value = excluded.value",
                                            table));
                upsert.bind(1, write.key);
                upsert.bind(2, write.value->dump());
                upsert.exec();
            } else {
                SQLite::Statement remove(*database_,
                                         fmt::format("DELETE FROM {} WHERE key = ?", table));
                remove.bind(1, write.key);
                remove.exec();
            }
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        throw DevServerError(fmt::format("cannot write to the devserver's store {}: {}",
                                         path_.string(), exception.what()));
    }
}

// Runs under read's lock. Two damaged sessions, for example, are copied into set_aside with kind
// "sessions" and deleted from their table in one transaction, so they are never lost and never in
// both tables.
void DevServerStore::_setAside(Kind kind, const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return;
    }
    SQLite::Transaction transaction(*database_, SQLite::TransactionBehavior::IMMEDIATE);
    // The table is made on first need. Its kind column holds the table name, which is what
    // dropTheMails matches with kind 'mails'.
    database_->exec(
        "CREATE TABLE IF NOT EXISTS set_aside (kind TEXT NOT NULL, key TEXT NOT NULL, value TEXT)");
    SQLite::Statement keep(*database_,
                           fmt::format("INSERT INTO set_aside (kind, key, value) SELECT ?, key, "
                                       "value FROM {} WHERE key = ?",
                                       tableOf(kind)));
    SQLite::Statement remove(*database_,
                             fmt::format("DELETE FROM {} WHERE key = ?", tableOf(kind)));
    for (const auto& key : keys) {
        keep.bind(1, tableOf(kind));
        keep.bind(2, key);
        keep.exec();
        // reset lets each prepared statement run again with the next key's bindings.
        keep.reset();
        remove.bind(1, key);
        remove.exec();
        remove.reset();
    }
    transaction.commit();
    // Seen where the devserver or the host runs (warnings are not logged); the keys are left
    // out, as some are session tokens.
    LOG_ERROR(
        "the devserver's store {}: {} damaged record{} in {} set aside (kept in the table "
        "set_aside)",
        path_.string(), keys.size(), keys.size() == 1 ? "" : "s", tableOf(kind));
}

}  // namespace lumora::devserver
