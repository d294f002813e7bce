#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "platform/foundation/DataFolder.h"
#include "tests/support/SharedStateReset.h"

// Each test gets a data folder of its own, so defaults, keychain and store never leak from one
// test into another or into the user's own, and shared state is reset after every test.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return 2;
    }
    DataFolder::setRoot(pattern);
    testing::UnitTest::GetInstance()->listeners().Append(
        new lumora::test::SharedStateReset(pattern));
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return result;
}
