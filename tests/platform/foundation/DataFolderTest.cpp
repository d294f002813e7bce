/*
 * Checks how DataFolder picks its root from the environment. It also checks that asking for
 * documents under a root not yet on disk creates each missing folder with owner-only permissions.
 */
#include "platform/foundation/DataFolder.h"

#include <gmock/gmock.h>

#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

using namespace lumora::test;

namespace fs = std::filesystem;

// LUMORA_DATA_DIR wins when set and non-empty. Otherwise XDG_DATA_HOME with lumora appended is
// used, and otherwise HOME's .local/share/lumora; an empty value counts as unset.
TEST(DataFolderTest, EnvironmentNamesTheFolderInOrderOfPrecedence) {
    const struct {
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    } cases[] = {
        {"/data/lumora-here", "/xdg", "/data/lumora-here"},
        {std::nullopt, "/xdg", "/xdg/lumora"},
        {"", "/xdg", "/xdg/lumora"},
        {std::nullopt, std::nullopt, "/home/tester/.local/share/lumora"},
        {std::nullopt, "", "/home/tester/.local/share/lumora"},
    };
    // HOME is fixed so the last fallback gives a known path.
    ScopedEnvironment home("HOME", "/home/tester");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnvironment dataDir("LUMORA_DATA_DIR", c.dataDir);
        ScopedEnvironment xdgDataHome("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::environmentRoot(), c.expected);
    }
}

TEST(DataFolderTest, MakesAPrivateFolderWithDocumentsOnFirstUse) {
    // The root in force is saved and put back straight after documents(), before any check, so
    // later tests keep their own root.
    const fs::path testRoot = DataFolder::root();
    TemporaryFolder parent;
    const fs::path root = parent / "not" / "yet" / "there";
    DataFolder::setRoot(root);
    const fs::path documents = DataFolder::documents();
    DataFolder::setRoot(testRoot);

    EXPECT_EQ(documents, root / "Documents");
    EXPECT_TRUE(fs::is_directory(documents));
    EXPECT_EQ(fileMode(root), 0700);
    EXPECT_EQ(fileMode(documents), 0700);
}
