/*
 * Tests AtomicFile::read and write inside temporary folders. It covers contents and mode, missing
 * or folder paths, a failure under a file-size limit, and the removal of leftover temporaries
 * named like ".file.tmp-<pid>-<suffix>" or with no pid. namesIn lists a folder's entries in sorted
 * order. FileSizeLimit lowers RLIMIT_FSIZE for its scope and ignores SIGXFSZ, so an oversized
 * write fails with an error instead of killing the process. deadProcess forks a child that exits
 * at once and reaps it, giving the pid of a process that has ended.
 */
#include "platform/foundation/AtomicFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gmock/gmock.h>

#include "tests/platform/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::Optional;

namespace {

using namespace lumora::test;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Limits the size of files this process may write, for the life of the guard, so that a write
// fails even for root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The old limit and the old handler are saved here, and the destructor restores both.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ would end the process by default; ignored, the write over the limit fails
        // instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered, and the hard limit stays as saved.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// The id of a process that has ended.
pid_t deadProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    // Reaping the child means its pid no longer names a running process or a zombie.
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

// A writer killed between write and rename leaves its temporary; the next read or write of the
// file removes it, but never a temporary whose writer may still be at work, nor other files.
TEST(AtomicFileTest, RemovesTemporariesOfDeadWritersWhenTheFileIsNextUsed) {
    // The dead writer's temporary and the one without a pid are removed. The temporaries of this
    // process and of pid 1 are kept, since their writers may still be running. Names for another
    // file, without the leading dot, or of another kind are kept.
    const std::string dead = ".file.tmp-" + std::to_string(deadProcess()) + "-Ab12Cd";
    const std::string ownInFlight = ".file.tmp-" + std::to_string(getpid()) + "-Ef34Gh";
    const std::string otherLiveWriter = ".file.tmp-1-Ij56Kl";
    const std::string unnamedWriter = ".file.tmp-Mn78Op";
    const std::string otherFiles[] = {".other.tmp-99999999-Qr90St", "file.tmp-1-x", ".file.bak"};
    for (const bool byWrite : {false, true}) {
        SCOPED_TRACE(byWrite ? "write" : "read");
        TemporaryFolder folder;
        writeText(folder / "file", "kept");
        for (const auto& name : {dead, ownInFlight, otherLiveWriter, unnamedWriter}) {
            writeText(folder / name, "secret");
        }
        for (const auto& name : otherFiles) {
            writeText(folder / name, "other");
        }
        if (byWrite) {
            ASSERT_TRUE(AtomicFile::write(folder / "file", "new"));
        } else {
            // A read cleans up just as a write does.
            EXPECT_THAT(AtomicFile::read(folder / "file"), Optional("kept"s));
        }
        EXPECT_THAT(namesIn(folder.path()),
                    testing::UnorderedElementsAre("file", ownInFlight, otherLiveWriter,
                                                  otherFiles[0], otherFiles[1], otherFiles[2]));
    }
}

TEST(AtomicFileTest, WritesContentsWithTheGivenModeAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}}) {
        // The literal with the s suffix keeps the embedded NUL. Appending the mode makes the two
        // rounds write different contents.
        const std::string contents = "line one\nline two\0with a zero"s + std::to_string(mode);
        ASSERT_TRUE(AtomicFile::write(folder / "file", contents, mode));
        EXPECT_THAT(AtomicFile::read(folder / "file"), Optional(contents));
        // The exact requested mode is expected back, 0600 and then 0644.
        EXPECT_EQ(fileMode(folder / "file"), mode);
    }
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("file"));
}

TEST(AtomicFileTest, ReadsNothingForAMissingFileOrAFolder) {
    TemporaryFolder folder;
    EXPECT_EQ(AtomicFile::read(folder / "missing"), std::nullopt);
    EXPECT_EQ(AtomicFile::read(folder.path()), std::nullopt);
    writeText(folder / "empty", "");
    EXPECT_THAT(AtomicFile::read(folder / "empty"), Optional(std::string()));
}

TEST(AtomicFileTest, LeftoverOfACrashBeforeTheRenameChangesNothing) {
    TemporaryFolder folder;
    ASSERT_TRUE(AtomicFile::write(folder / "state.json", "old"));
    // What a crash between writing the temporary file and renaming it leaves behind.
    writeText(folder / ".state.json.tmp-Ab12Cd", "half of the ne");

    EXPECT_THAT(AtomicFile::read(folder / "state.json"), Optional(std::string("old")));
    ASSERT_TRUE(AtomicFile::write(folder / "state.json", "new"));
    EXPECT_THAT(AtomicFile::read(folder / "state.json"), Optional(std::string("new")));
    // The leftover itself is removed: its writer named no process, so none is still at it.
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("state.json"));
}

TEST(AtomicFileTest, FailedWriteKeepsTheOldContentsAndCleansUp) {
    TemporaryFolder folder;
    ASSERT_TRUE(AtomicFile::write(folder / "state.json", "old", 0600));
    {
        // With a 16-byte limit the 4096-byte write fails. The old contents and the old 0600 mode
        // survive, not the requested 0644, and the temporary is removed.
        FileSizeLimit limit(16);
        EXPECT_FALSE(AtomicFile::write(folder / "state.json", std::string(4096, 'x'), 0644));
    }
    EXPECT_THAT(AtomicFile::read(folder / "state.json"), Optional(std::string("old")));
    EXPECT_EQ(fileMode(folder / "state.json"), 0600);
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("state.json"));
}

TEST(AtomicFileTest, RefusesToReplaceAFolderOrWriteIntoAMissingOne) {
    TemporaryFolder folder;
    fs::create_directory(folder / "taken");
    writeText(folder / "taken" / "inside", "kept");

    // Neither a folder in the way nor a missing parent folder leads to anything being written.
    EXPECT_FALSE(AtomicFile::write(folder / "taken", "text"));
    EXPECT_FALSE(AtomicFile::write(folder / "missing" / "file", "text"));

    EXPECT_THAT(AtomicFile::read(folder / "taken" / "inside"), Optional(std::string("kept")));
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("taken"));
}
