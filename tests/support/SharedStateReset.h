#pragma once

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "tests/platform/foundation/TemporaryFolder.h"

namespace lumora::test {

// Gives every test a data folder of its own and, after it, drops every shared instance it made
// (through their registered resets), every task, timer and watch of the main run loop and every
// notification observer, and puts the system clock back. Each test so starts as the first one
// did, in any order and in one process.
class SharedStateReset : public testing::EmptyTestEventListener {
  public:
    explicit SharedStateReset(std::filesystem::path processDataFolder);

    // Everything but the data folder.
    static void resetAll();

    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

  private:
    std::filesystem::path processDataFolder_;
    std::optional<TemporaryFolder> testDataFolder_;
};

}  // namespace lumora::test
