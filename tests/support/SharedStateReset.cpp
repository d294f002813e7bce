#include "tests/support/SharedStateReset.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"

namespace lumora::test {

SharedStateReset::SharedStateReset(std::filesystem::path processDataFolder)
    : processDataFolder_(std::move(processDataFolder)) {}

void SharedStateReset::resetAll() {
    // Instances first: what they leave behind on the loop or the centre goes with them.
    SharedInstanceRegistry::resetAll();
    RunLoop::main().reset();
    NSNotificationCenter::defaultCenter().reset();
    Clock::install(nullptr);
}

void SharedStateReset::OnTestStart(const testing::TestInfo&) {
    testDataFolder_.emplace();
    DataFolder::setRoot(testDataFolder_->path());
}

void SharedStateReset::OnTestEnd(const testing::TestInfo&) {
    // The instances may hold files in the test's folder: they go before it does.
    resetAll();
    DataFolder::setRoot(processDataFolder_);
    testDataFolder_.reset();
}

}  // namespace lumora::test
