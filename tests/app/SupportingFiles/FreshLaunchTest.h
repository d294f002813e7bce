#pragma once

#include <filesystem>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>

#include "app/SupportingFiles/QVCoreDataStack.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace lumora::test {

// Each test starts as a first launch: a data folder of its own, no store opened yet, and a
// manual clock.
class FreshLaunchTest : public testing::Test {
  protected:
    FreshLaunchTest() { DataFolder::setRoot(folder.path()); }
    ~FreshLaunchTest() override {
        // Closed before its folder goes.
        QVCoreDataStack::resetShared();
        DataFolder::setRoot(originalRoot);
    }

    // The next use of the store opens the file again.
    void relaunch() { QVCoreDataStack::resetShared(); }

    static std::filesystem::path storePath() { return DataFolder::documents() / "Lumora.sqlite"; }

    // Runs `sql` on the store file through a connection of its own, as another program would.
    static void runSQL(const std::string& sql) {
        SQLite::Database database(storePath().string(), SQLite::OPEN_READWRITE);
        database.exec(sql);
    }

    std::filesystem::path originalRoot = DataFolder::root();
    TemporaryFolder folder;
    ManualClockScope clock;
};

}  // namespace lumora::test
