#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/NSPredicate.h"
#include "platform/store/NSSortDescriptor.h"

namespace SQLite {
class Database;
}

// The store's SQLite file: one table per entity ("Z" + the entity's name in capitals) with the
// row key Z_PK and one column per attribute ("Z" + the attribute's name in capitals). Names in
// SQL come only from the model, which admits letters, digits and underscores; every value is a
// bound parameter.
class SQLiteStore {
  public:
    struct Row {
        std::int64_t primaryKey = 0;
        std::vector<StoreValue> values;  // in the entity's attribute order
    };

    struct Change {
        enum class Kind { insert, update, remove };
        Kind kind = Kind::insert;
        const NSEntityDescription* entity = nullptr;
        std::int64_t primaryKey = 0;                      // update and remove
        const std::vector<StoreValue>* values = nullptr;  // insert and update
    };

    // Opens the file, creating it when missing, checks it, and adds the tables and columns of the
    // model that it lacks, keeping its rows; on a file that has tables already, that happens only
    // when `migrate` is set (else incompatibleStore). A file that is no SQLite database or fails
    // its integrity check answers SQLite's error.
    static std::unique_ptr<SQLiteStore> open(const std::filesystem::path& path,
                                             const NSManagedObjectModel& model, bool migrate,
                                             NSError* error);
    ~SQLiteStore();

    const std::filesystem::path& path() const { return path_; }

    // Rows of `entity` matching `predicate`, sorted, then oldest first; limit 0 reads all. The
    // request must already fit the entity (keys are its attributes, values of their kinds).
    std::optional<std::vector<Row>> fetchRows(const NSEntityDescription& entity,
                                              const std::optional<NSPredicate>& predicate,
                                              const std::vector<NSSortDescriptor>& sortDescriptors,
                                              std::size_t limit, NSError* error);

    // Writes all changes in one transaction. Answers the keys of the inserted rows, in the order
    // of their changes; on failure nothing is written.
    std::optional<std::vector<std::int64_t>> apply(const std::vector<Change>& changes,
                                                   NSError* error);

  private:
    SQLiteStore(std::filesystem::path path, std::unique_ptr<SQLite::Database> database);
    bool _migrate(const NSManagedObjectModel& model, bool migrate, NSError* error);

    std::filesystem::path path_;
    std::unique_ptr<SQLite::Database> database_;
};
