/*
 * Keeps the model's objects in a SQLite file. open checks the file, creates it if missing,
 * switches it to WAL and brings its tables in line with the model. fetchRows builds a SELECT from
 * an entity, a predicate and a sort order. apply writes a batch of inserts, updates and removals
 * in one transaction. Each entity is a table named "Z" plus its name in capitals, with an integer
 * key Z_PK, and each attribute a column named the same way: "showId" becomes "ZSHOWID". Values
 * reach SQL only as bound parameters, and SQLite exceptions are turned into NSError reports.
 */
#include "platform/store/SQLiteStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/store/StoreError.h"

namespace {

// A write that meets another connection's write waits this long before failing as busy.
constexpr int busyTimeoutMs = 1000;

// Uppercases each character with toupper. Model names are unique ignoring case, so two names never
// map to the same table or column.
std::string capitals(std::string_view name) {
    std::string result(name);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

std::string unquotedName(std::string_view modelName) {
    return "Z" + capitals(modelName);
}

// Names reaching SQL are model names (letters, digits, underscores), quoted all the same.
std::string tableName(const NSEntityDescription& entity) {
    return "\"" + unquotedName(entity.name()) + "\"";
}

std::string columnName(const NSAttributeDescription& attribute) {
    return "\"" + unquotedName(attribute.name) + "\"";
}

// Dates and doubles are stored as REAL, integers and booleans as INTEGER. BLOB is reached only for
// a value outside the enum.
const char* columnType(NSAttributeType type) {
    switch (type) {
        case NSAttributeType::string:
            return "TEXT";
        case NSAttributeType::date:
        case NSAttributeType::doubleNumber:
            return "REAL";
        case NSAttributeType::integer64:
        case NSAttributeType::boolean:
            return "INTEGER";
    }
    return "BLOB";
}

// IS and IS NOT treat NULL as an ordinary value, so binding nil to equalTo finds NULL columns. The
// ordering operators yield NULL when either side is NULL, and WHERE treats that as false.
const char* sqlOperator(NSPredicateOperatorType type) {
    switch (type) {
        case NSPredicateOperatorType::equalTo:
            return "IS";
        case NSPredicateOperatorType::notEqualTo:
            return "IS NOT";
        case NSPredicateOperatorType::lessThan:
            return "<";
        case NSPredicateOperatorType::lessThanOrEqualTo:
            return "<=";
        case NSPredicateOperatorType::greaterThan:
            return ">";
        case NSPredicateOperatorType::greaterThanOrEqualTo:
            return ">=";
    }
    return "IS";
}

// Dates are bound as seconds since 1970, booleans as 1 or 0, and any other stored value, such as
// nil, as NULL.
void bindValue(SQLite::Statement& statement, int index, const StoreValue& value) {
    const StoreValue::Storage& storage = value.storage();
    if (auto* text = std::get_if<std::string>(&storage)) {
        statement.bind(index, *text);
    } else if (auto* date = std::get_if<NSDate>(&storage)) {
        statement.bind(index, date->timeIntervalSince1970());
    } else if (auto* number = std::get_if<double>(&storage)) {
        statement.bind(index, *number);
    } else if (auto* integer = std::get_if<std::int64_t>(&storage)) {
        statement.bind(index, *integer);
    } else if (auto* flag = std::get_if<bool>(&storage)) {
        statement.bind(index, static_cast<std::int32_t>(*flag ? 1 : 0));
    } else {
        statement.bind(index);
    }
}

// The reverse of bindValue, led by the attribute's type rather than the column's. NULL gives nil,
// and for a boolean any nonzero integer is true, so a stored 2 reads back as true.
StoreValue readValue(const SQLite::Column& column, NSAttributeType type) {
    if (column.isNull()) {
        return {};
    }
    switch (type) {
        case NSAttributeType::string:
            return column.getString();
        case NSAttributeType::date:
            return NSDate(column.getDouble());
        case NSAttributeType::doubleNumber:
            return column.getDouble();
        case NSAttributeType::integer64:
            return column.getInt64();
        case NSAttributeType::boolean:
            return column.getInt64() != 0;
    }
    return {};
}

// SQLite resets the -wal and -shm companions of a file it fails to read. A file that does not
// even start like a database is refused before SQLite sees it, so that all of it can be kept.
// A new store is the user's alone; SQLite gives its -wal and -shm files the store's own mode.
void createPrivately(const std::filesystem::path& path) {
    // O_EXCL makes this create the file only when it does not exist yet, so an existing store
    // keeps its mode and contents. The process umask can narrow the 0600 mode further.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

bool startsLikeADatabase(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    char header[16] = {};
    file.read(header, sizeof header);
    if (file.gcount() == 0) {
        return true;  // missing or empty: SQLite makes a new database
    }
    // The literal is 15 characters plus its terminating zero, 16 bytes in all. A file of 1 to 15
    // bytes, or one whose first 16 bytes differ from these, is refused.
    return file.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

void reportSQLiteError(NSError* error, const SQLite::Exception& exception,
                       const std::string& what) {
    StoreError::report(error, StoreError::sqliteDomain, exception.getErrorCode(),
                       what + ": " + exception.what());
}

// For example, {"a", "b"} joined with ", " gives "a, b", and an empty vector gives an empty
// string.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

// The statement writing one change: attribute values are bound in the entity's order, followed
// by the row's key for an update or a removal.
std::string statementFor(SQLiteStore::Change::Kind kind, const NSEntityDescription& entity) {
    const std::string table = tableName(entity);
    std::vector<std::string> columns;
    std::vector<std::string> assignments;
    for (const auto& attribute : entity.attributes()) {
        columns.push_back(columnName(attribute));
        assignments.push_back(columnName(attribute) + " = ?");
    }
    switch (kind) {
        case SQLiteStore::Change::Kind::insert:
            // An entity with no attributes has no columns to list, and DEFAULT VALUES inserts a
            // row holding only its key.
            if (columns.empty()) {
                return "INSERT INTO " + table + " DEFAULT VALUES";
            }
            // Example: for attributes showId and lastUpdated, in that order, this gives INSERT
            // INTO "ZQVSEARCHHISTORY" ("ZSHOWID", "ZLASTUPDATED") VALUES (?, ?).
            return "INSERT INTO " + table + " (" + joined(columns, ", ") + ") VALUES (" +
                   joined(std::vector<std::string>(columns.size(), "?"), ", ") + ")";
        case SQLiteStore::Change::Kind::update:
            // The key is the last placeholder, after one per attribute, which is why apply binds
            // it after all the values.
            return "UPDATE " + table + " SET " + joined(assignments, ", ") + " WHERE Z_PK = ?";
        case SQLiteStore::Change::Kind::remove:
            return "DELETE FROM " + table + " WHERE Z_PK = ?";
    }
    return {};
}

}  // namespace

SQLiteStore::SQLiteStore(std::filesystem::path path, std::unique_ptr<SQLite::Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}

SQLiteStore::~SQLiteStore() = default;

std::unique_ptr<SQLiteStore> SQLiteStore::open(const std::filesystem::path& path,
                                               const NSManagedObjectModel& model, bool migrate,
                                               NSError* error) {
    const std::string what = "Cannot open the store " + path.string();
    // Runs before SQLite opens the file, so a file of another kind is refused before SQLite
    // touches it.
    if (!startsLikeADatabase(path)) {
        StoreError::report(error, StoreError::sqliteDomain, SQLITE_NOTADB,
                           what + ": file is not a database");
        return nullptr;
    }
    // Runs only after the header check has passed. An existing file is left as it is.
    createPrivately(path);
    try {
        auto database = std::make_unique<SQLite::Database>(
            path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs);
        // quick_check answers "ok" when it finds nothing wrong. Otherwise the text of the first
        // result row goes into the message.
        const std::string check = database->execAndGet("PRAGMA quick_check").getString();
        if (check != "ok") {
            StoreError::report(error, StoreError::sqliteDomain, SQLITE_CORRUPT,
                               what + ": the integrity check found " + check);
            return nullptr;
        }
        // SQLite keeps the WAL journal mode in the database file, so it persists after this
        // connection closes.
        database->execAndGet("PRAGMA journal_mode=WAL");
        // The constructor is private, hence new rather than make_unique. A store whose tables
        // cannot be matched to the model is dropped at the next line, which closes the database.
        std::unique_ptr<SQLiteStore> store(new SQLiteStore(path, std::move(database)));
        if (!store->_migrate(model, migrate, error)) {
            return nullptr;
        }
        return store;
    } catch (const SQLite::Exception& exception) {
        reportSQLiteError(error, exception, what);
        return nullptr;
    }
}

bool SQLiteStore::_migrate(const NSManagedObjectModel& model, bool migrate, NSError* error) {
    // An IMMEDIATE transaction, so the inspection and the changes see one state of the file, with
    // no other connection writing in between. Returning without commit rolls back, so a store that
    // already matches, or is refused, is left unwritten.
    SQLite::Transaction transaction(*database_, SQLite::TransactionBehavior::IMMEDIATE);
    // Counted before any change. A new, empty file has no tables, so its tables are created even
    // when migrate is false.
    const bool storeHasTables =
        database_->execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'table'")
            .getInt64() > 0;
    std::vector<std::string> statements;
    for (const auto& [name, entity] : model.entitiesByName()) {
        const std::string table = tableName(*entity);
        if (!database_->tableExists(unquotedName(entity->name()))) {
            std::vector<std::string> columns{"Z_PK INTEGER PRIMARY KEY AUTOINCREMENT"};
            for (const auto& attribute : entity->attributes()) {
                columns.push_back(columnName(attribute) + " " +
                                  columnType(attribute.attributeType));
            }
            statements.push_back("CREATE TABLE " + table + " (" + joined(columns, ", ") + ")");
            continue;
        }
        std::set<std::string> existingColumns;
        SQLite::Statement tableInfo(*database_, "PRAGMA table_info(" + table + ")");
        while (tableInfo.executeStep()) {
            // Stored column names are capitalized before comparing, so a column stored as
            // "ZShowId" still counts as ZSHOWID. Columns the model lacks are kept, and nothing is
            // dropped.
            existingColumns.insert(capitals(tableInfo.getColumn(1).getString()));
        }
        for (const auto& attribute : entity->attributes()) {
            if (!existingColumns.contains(unquotedName(attribute.name))) {
                statements.push_back("ALTER TABLE " + table + " ADD COLUMN " +
                                     columnName(attribute) + " " +
                                     columnType(attribute.attributeType));
            }
        }
    }
    if (statements.empty()) {
        return true;
    }
    // Example: a store whose ZQVSEARCHHISTORY table lacks ZLASTUPDATED yields one ALTER TABLE
    // statement. It runs only when migrate is true; otherwise the open fails as incompatible.
    if (storeHasTables && !migrate) {
        StoreError::report(
            error, StoreError::cocoaDomain, StoreError::incompatibleStore,
            "The store " + path_.string() + " was made for another model and migration is off");
        return false;
    }
    for (const std::string& statement : statements) {
        // exec throws on failure, and leaving through the transaction's destructor rolls back
        // every statement run so far.
        database_->exec(statement);
    }
    transaction.commit();
    return true;
}

std::optional<std::vector<SQLiteStore::Row>> SQLiteStore::fetchRows(
    const NSEntityDescription& entity, const std::optional<NSPredicate>& predicate,
    const std::vector<NSSortDescriptor>& sortDescriptors, std::size_t limit, NSError* error) {
    const auto& attributes = entity.attributes();
    std::vector<std::string> columns{"Z_PK"};
    for (const auto& attribute : attributes) {
        columns.push_back(columnName(attribute));
    }
    std::string sql = "SELECT " + joined(columns, ", ") + " FROM " + tableName(entity);
    if (predicate) {
        std::vector<std::string> conditions;
        for (const auto& comparison : predicate->comparisons()) {
            // Precondition: each predicate key and sort key is an attribute of the entity, since
            // indexOfAttribute's result is used directly.
            const auto& attribute = attributes[*entity.indexOfAttribute(comparison.key)];
            conditions.push_back(columnName(attribute) + " " +
                                 sqlOperator(comparison.operatorType) + " ?");
        }
        sql += " WHERE " + joined(conditions, " AND ");
    }
    std::vector<std::string> order;
    for (const auto& descriptor : sortDescriptors) {
        const auto& attribute = attributes[*entity.indexOfAttribute(descriptor.key)];
        order.push_back(columnName(attribute) + (descriptor.ascending ? " ASC" : " DESC"));
    }
    // Z_PK comes last to break ties. Rows with equal sort values, or all rows when there are no
    // descriptors, come in key order, so a LIMIT cuts the same rows each time.
    order.push_back("Z_PK ASC");
    sql += " ORDER BY " + joined(order, ", ");
    // A limit of 0 means no limit.
    if (limit > 0) {
        sql += " LIMIT ?";
    }
    try {
        SQLite::Statement statement(*database_, sql);
        // Parameters are numbered from 1 and bound in the order their placeholders appear: one per
        // comparison, then the limit.
        int index = 1;
        if (predicate) {
            for (const auto& comparison : predicate->comparisons()) {
                bindValue(statement, index++, comparison.value);
            }
        }
        if (limit > 0) {
            statement.bind(index, static_cast<std::int64_t>(limit));
        }
        std::vector<Row> rows;
        while (statement.executeStep()) {
            // Column 0 is the key, and attribute i is column i+1, read according to its model
            // type.
            Row row{statement.getColumn(0).getInt64(), {}};
            for (std::size_t i = 0; i < attributes.size(); ++i) {
                row.values.push_back(readValue(statement.getColumn(static_cast<int>(i + 1)),
                                               attributes[i].attributeType));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (const SQLite::Exception& exception) {
        reportSQLiteError(error, exception, "Cannot fetch " + entity.name());
        return std::nullopt;
    }
}

std::optional<std::vector<std::int64_t>> SQLiteStore::apply(const std::vector<Change>& changes,
                                                            NSError* error) {
    try {
        // Either every change is written or none is. The first failing statement throws, and
        // leaving the try without commit rolls back.
        SQLite::Transaction transaction(*database_, SQLite::TransactionBehavior::IMMEDIATE);
        std::vector<std::int64_t> insertedKeys;
        for (const Change& change : changes) {
            // An update of an entity with no attributes has nothing to set and would produce a SET
            // clause with no assignments, so it is skipped.
            if (change.kind == Change::Kind::update && change.entity->attributes().empty()) {
                continue;
            }
            SQLite::Statement statement(*database_, statementFor(change.kind, *change.entity));
            int index = 1;
            if (change.kind != Change::Kind::remove) {
                // Inserts and updates carry one value per attribute, in the entity's order, and
                // their values must be present since they are dereferenced here.
                for (const StoreValue& value : *change.values) {
                    bindValue(statement, index++, value);
                }
            }
            if (change.kind != Change::Kind::insert) {
                statement.bind(index, change.primaryKey);
            }
            statement.exec();
            if (change.kind == Change::Kind::insert) {
                // Keys of the inserted rows, in the order of the insert changes. Other kinds add
                // nothing, so the list is exactly as long as the number of inserts.
                insertedKeys.push_back(database_->getLastInsertRowid());
            }
        }
        transaction.commit();
        return insertedKeys;
    } catch (const SQLite::Exception& exception) {
        reportSQLiteError(error, exception, "Cannot save to the store " + path_.string());
        return std::nullopt;
    }
}
