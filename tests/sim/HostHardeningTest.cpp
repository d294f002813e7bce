// The host program against careless and hostile use: its error lines, signals, and the folders
// and files it leaves behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/sim/ChildProcess.h"
#include "tests/sim/HostRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using lumora::test::ChildProcess;
using lumora::test::fileMode;
using lumora::test::runHost;
using lumora::test::ScopedEnvironment;
using lumora::test::TemporaryFolder;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Gathers every error line in the output: each search resumes one character past the last hit, and
// a line runs to the next newline, or to the end of the output when none follows, because npos
// minus the start makes substr take the rest.
std::vector<std::string> errorLines(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t at = output.find("lumora: error: "); at != std::string::npos;
         at = output.find("lumora: error: ", at + 1)) {
        lines.push_back(output.substr(at, output.find('\n', at) - at));
    }
    return lines;
}

// Lists only the names directly inside `folder`, without recursing; the order is whatever the
// directory iterator gives, so callers compare the names unordered.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The host program with a script, its temporary folders in `temporary`.
std::unique_ptr<ChildProcess> startHost(const fs::path& folder, const std::string& lines,
                                        std::vector<std::string> arguments = {}) {
    // Unlike runHost, no --clock fast is added, so the host keeps the wall's pace and `wait 600`
    // keeps it running while the test looks at it; the script is written to the same name in
    // `folder`.
    const auto script = folder / "script.txt";
    lumora::test::writeText(script, lines);
    // Inserting at the front makes the program path argv[0], with --script ahead of any arguments
    // the caller gave.
    arguments.insert(arguments.begin(), {LUMORA_HOST_PATH, "--script", script.string()});
    return std::make_unique<ChildProcess>(arguments, ChildProcess::Options{});
}

// Each of the nine bad commands yields one error line, yet the script carries on to the final
// echo; an exit status of 1 records that errors happened along the way.
TEST(HostHardeningTest, FailingCommandsShowTheirNameAndAShortPieceOfTheirArgumentAndTheRunGoesOn) {
    TemporaryFolder folder;
    std::string deep;
    // 100000 opening levels and as many closing braces, far past the 32-level limit, so the
    // refusal must come from counting depth while the quoted excerpt stays short.
    for (int level = 0; level < 100000; ++level) {
        deep += R"({"a":)";
    }
    deep += "1" + std::string(100000, '}');
    // 200000 characters ending in a tail that must never reach the output, which proves each quote
    // is cut rather than printed whole.
    const std::string longTarget = std::string(200000, 'x') + "-the-end";
    const auto run = runHost(folder.path(), "",
                             "push " + deep +
                                 "\n"
                                 "wait 1e308\n"
                                 "wait 3601\n"
                                 "social fail 1e300\n"
                                 "tap " +
                                 longTarget +
                                 "\n"
                                 "type lumora-binger-2\n"
                                 "tree --xml\n"
                                 "cast " +
                                 longTarget +
                                 "\n"
                                 "airplay " +
                                 longTarget +
                                 "\n"
                                 "echo still here\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.output, HasSubstr("still here"));
    const auto errors = errorLines(run.output);
    // Only the first 2000 characters are streamed, so a failure message stays readable when the
    // long arguments come back in the output.
    ASSERT_EQ(errors.size(), 9u) << run.output.substr(0, 2000);
    EXPECT_THAT(errors[0],
                AllOf(HasSubstr(R"(lumora: error: push {"a":{"a":)"),
                      HasSubstr("…: push: the JSON is nested more than 32 levels deep")));
    EXPECT_EQ(errors[1], "lumora: error: wait 1e308: wait needs a number of seconds, at most 3600");
    EXPECT_EQ(errors[2], "lumora: error: wait 3601: wait needs a number of seconds, at most 3600");
    EXPECT_EQ(errors[3],
              "lumora: error: social fail 1e300: social needs ACCOUNT, cancel or fail CODE");
    // The tap's reason is left open; only the command name and its 80-character excerpt with an
    // ellipsis are checked.
    EXPECT_THAT(errors[4], HasSubstr("lumora: error: tap " + std::string(80, 'x') + "…: "));
    // `type` never quotes what it types, which is why its text must not appear anywhere in the
    // output (checked below).
    EXPECT_THAT(errors[5], HasSubstr("lumora: error: type (the text is not shown): "));
    EXPECT_EQ(errors[6], "lumora: error: tree --xml: tree takes nothing or --json");
    // The same 80-character cut with an ellipsis applies both to the command as quoted and to the
    // device name inside the reason.
    const std::string excerpt = std::string(80, 'x') + "…";
    EXPECT_EQ(errors[7],
              "lumora: error: cast " + excerpt + ": no cast device named \"" + excerpt + "\"");
    EXPECT_EQ(errors[8], "lumora: error: airplay " + excerpt + ": no AirPlay device named \"" +
                             excerpt + "\"");
    EXPECT_THAT(run.output, Not(HasSubstr("lumora-binger-2")));
    EXPECT_THAT(run.output, Not(HasSubstr("-the-end")));
    for (const auto& line : errors) {
        // The name, 80 characters of the argument and of what the reason quotes, and words.
        EXPECT_LT(line.size(), 600u) << line.substr(0, 200);
    }
}

// `type` fills one field up to 10,000 characters and refuses to grow it further; the field
// still draws (only what is in sight of it is laid out).
TEST(HostHardeningTest, TypingIntoAFieldStopsAtItsCap) {
    TemporaryFolder folder;
    const std::string sixThousand(6000, 'n');
    // Answers the prompt with #okButton and opens search, so the search field is focused before
    // the two 6000-character `type` lines.
    const auto run = runHost(folder.path(), "--signed-in viewer@lumora.test",
                             "idle\n"
                             "tap #okButton\n"
                             "wait 1\n"
                             "tap #searchButton\n"
                             "idle\n"
                             "tap #searchTextField\n"
                             "type " +
                                 sixThousand +
                                 "\n"
                                 "type " +
                                 sixThousand +
                                 "\n"
                                 "screenshot long.png\n"
                                 "echo still here\n");
    // Status 1 comes from the one refused `type`: the first brings the field to 6000 characters,
    // and the second would reach 12000, over the 10000 cap.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.output, HasSubstr("still here"));
    const auto errors = errorLines(run.output);
    ASSERT_EQ(errors.size(), 1u) << run.output.substr(0, 2000);
    EXPECT_EQ(
        errors[0],
        "lumora: error: type (the text is not shown): a field takes at most 10000 characters");
    // The screenshot's name in the output shows the field, already holding 6000 characters, still
    // drew after the refusal.
    EXPECT_THAT(run.output, HasSubstr("long.png\n"));
}

// A run without --data is a new installation in a temporary folder (holding the session
// token); Ctrl-C and SIGTERM end it as `quit` does, and its folders go with it.
TEST(HostHardeningTest, SignalsEndTheRunAndRemoveItsTemporaryFolders) {
    // Each signal gets a fresh TMPDIR, which the started host inherits, so the listing sees only
    // that run's folders.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TemporaryFolder folder;
        TemporaryFolder temporary;
        ScopedEnvironment temporaryFolder("TMPDIR", temporary.path().string());
        auto host = startHost(folder.path(), "idle\necho ready\nwait 600\n");
        // Waiting for the echo after `idle` means both folders exist before they are listed; 120 s
        // bounds a slow start.
        ASSERT_TRUE(host->readOutputUntil("ready", 120s)) << host->output();
        const std::string pid = std::to_string(host->pid());
        // Exactly two entries, each carrying the host's pid: one named for the run and one for the
        // devserver.
        EXPECT_THAT(
            namesIn(temporary.path()),
            testing::UnorderedElementsAre(testing::StartsWith("lumora-" + pid + "-"),
                                          testing::StartsWith("lumora-devserver-" + pid + "-")));
        // The signal must end the run as `quit` does, with status 0 and the quitting line, within
        // 60 s rather than after the script's `wait 600`.
        host->sendSignal(signal);
        const auto status = host->finish(60s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0) << host->output();
        EXPECT_THAT(host->output(), HasSubstr("lumora: quitting"));
        // An empty TMPDIR shows that both folders, with whatever they held, were removed on the
        // way out.
        EXPECT_THAT(namesIn(temporary.path()), testing::IsEmpty());
    }
}

// Each run names its temporary folders after itself; at start it removes those of runs that
// are gone (ended by kill -9), and nothing else.
TEST(HostHardeningTest, AtStartOnlyTheFoldersOfRunsThatAreGoneAreRemoved) {
    TemporaryFolder folder;
    TemporaryFolder temporary;
    // Forks a child that exits at once and reaps it, which gives the pid of a run that is gone.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The test's own pid stands for a run that is still alive, since this process outlives the
    // host it starts.
    const std::string alive = std::to_string(getpid());
    // Only these have the removed shape: the run's or the devserver's prefix, the dead pid, a
    // hyphen and six letters or digits. Each holds a subfolder, so removal has to go through their
    // contents.
    const std::vector<std::string> removed = {"lumora-" + dead + "-a1B2c3",
                                              "lumora-devserver-" + dead + "-Zz09aa"};
    // Each kept name breaks one part of that shape: a living pid, five or seven trailing
    // characters, a pid with a leading zero or not numeric, a hyphen in the suffix, another
    // prefix, or an extension.
    const std::vector<std::string> kept = {
        "lumora-" + alive + "-a1B2c3", "lumora-devserver-" + alive + "-a1B2c3",
        "lumora-" + dead + "-a1B2c",   "lumora-" + dead + "-a1B2c3d",
        "lumora-0" + dead + "-a1B2c3", "lumora-x-a1B2c3",
        "lumora-" + dead + "-a1B-c3",  "lumora-tests-" + dead + "-a1B2c3",
        "other-" + dead + "-a1B2c3",   "lumora-devserver-" + dead + "-a1B2c3.d",
    };
    for (const auto& name : removed) {
        fs::create_directories(temporary / name / "inside");
    }
    for (const auto& name : kept) {
        fs::create_directories(temporary / name);
    }
    // A plain file with a name of the removed shape, which is kept because only folders are
    // cleared.
    lumora::test::writeText(temporary / ("lumora-" + dead + "-file01"), "not a folder");
    {
        // TMPDIR is set only for this inner scope, so it is restored before the listing below.
        ScopedEnvironment temporaryFolder("TMPDIR", temporary.path().string());
        const auto run = runHost(folder.path(), "--quit-when-done", "echo done\n");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
    }
    // The host's own folders are absent from the expected list, so this also checks that a
    // --quit-when-done run removes them as it ends.
    auto expected = kept;
    expected.push_back("lumora-" + dead + "-file01");
    EXPECT_THAT(namesIn(temporary.path()), testing::UnorderedElementsAreArray(expected));
}

// What the app makes in its data folder is the user's alone (the store's files: store tests); a
// folder given that already exists keeps its mode, with a warning when others can read it.
TEST(HostHardeningTest, TheAppsDataIsForTheUserOnly) {
    TemporaryFolder folder;
    // The data folder lies two levels below a parent that does not exist yet, so the host has to
    // create the whole path.
    const fs::path data = folder / "new" / "data";
    auto host = startHost(folder.path(), "idle\necho ready\nwait 600\n",
                          {"--data", data.string(), "--signed-in", "viewer@lumora.test"});
    ASSERT_TRUE(host->readOutputUntil("ready", 120s)) << host->output();
    std::vector<std::string> seen;
    // The folder itself and everything under it, to any depth, are checked: folders must be 0700
    // and files 0600.
    EXPECT_EQ(fileMode(data), 0700u);
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const auto name = fs::relative(entry.path(), data).string();
        seen.push_back(name);
        EXPECT_EQ(fileMode(entry.path()), entry.is_directory() ? 0700u : 0600u) << name;
    }
    // A superset check, so other files the app writes do not fail it.
    EXPECT_THAT(seen,
                testing::IsSupersetOf({"keychain.json", "identity-session.json", "analytics"}));
    host.reset();

    // A folder that exists before the run and that group and others can read and search (0755).
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const auto run =
        runHost(folder.path(), "--quit-when-done --data " + shared.string(), "echo done\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The host leaves the mode of an existing folder as it found it.
    EXPECT_EQ(fileMode(shared), 0755u);
    const std::string warning = "lumora: warning: others can read the data folder";
    ASSERT_THAT(run.output, HasSubstr(warning));
    // find and rfind land on the same position only when the warning is printed exactly once.
    EXPECT_EQ(run.output.find(warning), run.output.rfind(warning));
    // What the app creates inside the shared folder is still made for the user only.
    EXPECT_EQ(fileMode(shared / "Documents"), 0700u);
}

}  // namespace
