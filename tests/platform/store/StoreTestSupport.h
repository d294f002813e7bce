#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/store/NSManagedObjectContext.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace lumora::test {

// The model most store tests use: entity "Item" with one attribute of every type.
std::shared_ptr<NSManagedObjectModel> itemModel();
std::shared_ptr<NSManagedObjectModel> modelFromJSON(const nlohmann::json& description);

nlohmann::json migratingOptions();

// A main-queue context over a coordinator with the SQLite store at `path` opened (the test fails
// when it does not open).
std::shared_ptr<NSManagedObjectContext> openContext(std::shared_ptr<NSManagedObjectModel> model,
                                                    const std::filesystem::path& path);

// Runs `sql` on the file through a connection of its own, as another program would.
void runSQL(const std::filesystem::path& path, const std::string& sql);

}  // namespace lumora::test
