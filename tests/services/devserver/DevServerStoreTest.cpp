// The devserver with a data folder: what it keeps across a restart, the sample users only in a
// new store, the file's modes, and a store it can't read.
#include "services/devserver/DevServerStore.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "services/devserver/DevServer.h"
#include "services/devserver/Fixtures.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/services/devserver/HttpsClient.h"

namespace lumora::devserver {
namespace {

using lumora::test::fileMode;
using lumora::test::LogCapture;
using lumora::test::TemporaryFolder;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DevServerStoreTest : public testing::Test {
  protected:
    // Starts a server with the sample users, this test's data folder and the test clock. It then
    // rebuilds client_ and base_ from that server's certificate and port, so after a restart the
    // client only reaches the newest server. An empty fixtures path leaves the choice of sample
    // data to DevServer.
    std::unique_ptr<DevServer> start(const std::filesystem::path& fixtures = {}) {
        auto server = DevServer::start({.fixturesDirectory = fixtures,
                                        .sampleUsers = true,
                                        .dataFolder = dataFolder(),
                                        .now = [this] { return now_; }});
        // Each test gets its own temporary folder, so every start() against dataFolder() in one
        // test reuses the same store, and a reset server followed by start() is a restart. The
        // clock is read through the lambda, so a test can move now_ between calls and the running
        // server sees the change.
        client_ =
            std::make_unique<HttpsClient>(HttpsClient::Trust{.pem = server->certificatePEM()});
        base_ = "https://127.0.0.1:" + std::to_string(server->port());
        return server;
    }

    // The store lives one level below the temporary folder. Tests that remove_all this path
    // therefore start from no store at all, and the server has to create the folder.
    std::filesystem::path dataFolder() const { return folder_ / "devserver"; }

    // Posts the parameters as JSON to the identity path with a fixed API key. A session adds a
    // bearer header. The parsed body comes back whatever the HTTP status, so tests check errorCode
    // themselves.
    json call(const std::string& method, const json& parameters,
              const std::optional<std::string>& session = std::nullopt) {
        std::vector<std::string> headers = {"Content-Type: application/json", "X-Api-Key: key"};
        if (session) {
            headers.push_back("Authorization: Bearer " + *session);
        }
        return client_->post(base_ + "/identity/" + method, parameters.dump(), headers).json();
    }

    // update() lets the extra parameters overwrite loginID or password. When the reply has no
    // session token the result is an empty string, which is why tests treat empty() as a refused
    // login.
    std::string logIn(const std::string& email, const std::string& password,
                      const json& more = json::object()) {
        json parameters = {{"loginID", email}, {"password", password}};
        parameters.update(more);
        return call("accounts.login", parameters)
            .value("/sessionInfo/sessionToken"_json_pointer, std::string());
    }

    // The content API's history is read with the session token in a userToken header, not in an
    // Authorization header.
    json history(const std::string& token) {
        return client_->get(base_ + "/vela-api/v3/user/history", {"userToken: " + token}).json();
    }

    // The token of each reset link mailed to `email` in this run, oldest first.
    std::vector<std::string> resetTokens(DevServer& server, const std::string& email) {
        std::vector<std::string> tokens;
        for (const auto& mail : server.identity().sentMails(email)) {
            const std::string link = mail["resetLink"];
            // The token is taken as everything after the first "token=" up to the end of the link.
            tokens.push_back(link.substr(link.find("token=") + 6));
        }
        return tokens;
    }
    // Returns only the errorCode: 0 when the new password took, otherwise the refusal code the
    // tests compare against.
    long useResetLink(const std::string& token, const std::string& password) {
        return call("accounts.resetPassword",
                    {{"passwordResetToken", token}, {"newPassword", password}})["errorCode"];
    }

    // 2016-03-01T10:07:30Z, so that dates are whole milliseconds.
    std::chrono::system_clock::time_point now_{std::chrono::seconds(1456826850)};
    TemporaryFolder folder_;
    std::unique_ptr<HttpsClient> client_;
    std::string base_;
};

// Every kind of state a run leaves is there after a restart: accounts (a new one, a changed
// profile, a social identity), live sessions with and without expiry (not the ended one),
// password-reset links and watch history (a new position, a removed one).
TEST_F(DevServerStoreTest, ARestartKeepsEachKindOfState) {
    // Each step below leaves one kind of state. Snapshots are taken just before the reset, so the
    // second start is compared against exactly what the first run held.
    auto server = start();
    // Registration is two calls: this one hands out the regToken that accounts.register must send
    // back.
    const auto token = call("accounts.initRegistration", json::object())["regToken"];
    const auto registered =
        call("accounts.register",
             {{"email", "nora@lumora.test"},
              {"password", "lumora-nora-3"},
              {"regToken", token},
              {"finalizeRegistration", true},
              {"profile", {{"firstName", "Nora"}, {"lastName", "Newman"}, {"birthYear", 1990}}},
              {"data", {{"terms", true}}}});
    const std::string nora = registered["UID"];
    const std::string noraSession = registered["sessionInfo"]["sessionToken"];
    // A profile change on the new account, made through its own session, so the restart must keep
    // an edit and not only a creation.
    ASSERT_EQ(call("accounts.setAccountInfo", {{"profile", {{"zip", "AB1 2CD"}}}},
                   noraSession)["errorCode"],
              0);
    const json sam = {{"provider", "google"},
                      {"socialIdentity", {{"providerUID", "g-sam-1"}, {"firstName", "Sam"}}}};
    // The first social login answers 206001. Its UID is kept so that the second login, after the
    // restart, can be shown to reach the same account rather than a new one.
    const auto samFirst = call("accounts.socialLogin", sam);
    ASSERT_EQ(samFirst["errorCode"], 206001) << samFirst;
    // This session has an expiry. The viewer's first session below has none and is then ended, so
    // it must not come back.
    const auto bingerSession =
        logIn("binger@lumora.test", "lumora-binger-2", {{"sessionExpiration", 3600}});
    const auto endedSession = logIn("viewer@lumora.test", "lumora-viewer-1");
    ASSERT_EQ(call("accounts.logout", json::object(), endedSession)["errorCode"], 0);
    // Asking for a reset with only a loginID mails a link. Its token is read from the in-memory
    // mails before the restart, because those mails are gone afterwards.
    ASSERT_EQ(call("accounts.resetPassword", {{"loginID", "viewer@lumora.test"}})["errorCode"], 0);
    ASSERT_EQ(client_
                  ->post(base_ + "/vela-api/v3/user/history",
                         R"([{"videoId": "hl-s01e01", "brightcoveId": "6100001",
                              "currentPosition": 31.5}])",
                         {"userToken: " + noraSession, "Content-Type: application/json"})
                  .status,
              200);
    // A second viewer session that stays live. It is used to remove one of the viewer's sample
    // history entries.
    const auto viewerSession = logIn("viewer@lumora.test", "lumora-viewer-1");
    ASSERT_EQ(client_
                  ->del(base_ + "/vela-api/v3/user/history/hl-s01e02/6100002",
                        {"userToken: " + viewerSession})
                  .status,
              200);
    const auto accounts = server->identity().accounts();
    const auto resetToken = resetTokens(*server, "viewer@lumora.test").at(0);
    const auto noraHistory = history(noraSession);
    const auto viewerHistory = history(viewerSession);
    // Destroying the server closes its store; the next start() must reload everything from the
    // file alone.
    server.reset();

    server = start();
    // Accounts are compared as whole JSON values, so any field lost or changed by the reload fails
    // here.
    EXPECT_EQ(server->identity().accounts(), accounts);
    // The mail was in memory only; its link works through the token's hash.
    EXPECT_TRUE(server->identity().sentMails().empty());
    EXPECT_EQ(useResetLink(resetToken, "lumora-viewer-2"), 0);
    EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-2").empty());
    EXPECT_EQ(server->identity().userIdForToken(noraSession), nora);
    EXPECT_TRUE(server->identity().userIdForToken(bingerSession));
    EXPECT_TRUE(server->identity().userIdForToken(viewerSession));
    EXPECT_FALSE(server->identity().userIdForToken(endedSession));
    EXPECT_EQ(call("accounts.getAccountInfo", json::object(), noraSession)["profile"]["zip"],
              "AB1 2CD");
    EXPECT_EQ(call("accounts.login",
                   {{"loginID", "nora@lumora.test"}, {"password", "lumora-nora-3"}})["UID"],
              nora);
    EXPECT_EQ(call("accounts.socialLogin", sam)["UID"], samFirst["UID"]);
    EXPECT_EQ(history(noraSession), noraHistory);
    EXPECT_EQ(history(viewerSession), viewerHistory);
    // Checked separately from the snapshot equality to show the fractional position survives as
    // 31.5 and not as a rounded value.
    EXPECT_EQ(history(noraSession)["history"][0]["currentPosition"], 31.5);
}

// A reset link works once and for an hour, only the last three mailed to an address work, and
// no token lies in clear in the store's files.
TEST_F(DevServerStoreTest, ResetLinksExpireAreUsedOnceAndDontPileUp) {
    const auto server = start();
    // The loginID is capitalised while the mails are read back under the lower-case address. The
    // test therefore needs both spellings to reach the same account.
    const auto ask = [&] {
        return call("accounts.resetPassword", {{"loginID", "Viewer@lumora.test"}})["errorCode"];
    };
    std::vector<std::string> sent;
    // Four requests one minute apart. After the loop the clock stands four minutes past the first
    // mail, and each loop took the newest token.
    for (int mail = 0; mail < 4; ++mail) {
        ASSERT_EQ(ask(), 0);
        sent.push_back(resetTokens(*server, "viewer@lumora.test").back());
        now_ += std::chrono::minutes(1);
    }
    // The fourth mail dropped the first, and its link with it.
    const auto tokens = resetTokens(*server, "viewer@lumora.test");
    ASSERT_THAT(tokens, ElementsAre(sent[1], sent[2], sent[3]));
    EXPECT_EQ(useResetLink(sent[0], "lumora-viewer-2"), 403025);
    // Recent writes can sit in the write-ahead log rather than the main file, so both are searched
    // for the clear tokens.
    const std::string files =
        contents(dataFolder() / DevServerStore::kFileName) +
        contents(dataFolder() / (std::string(DevServerStore::kFileName) + "-wal"));
    for (const auto& token : tokens) {
        EXPECT_EQ(files.find(token), std::string::npos) << token;
    }
    // A refused new password (400009) does not use up the link: the same token works on the next
    // line.
    EXPECT_EQ(useResetLink(tokens[0], "short"), 400009);
    EXPECT_EQ(useResetLink(tokens[0], "lumora-viewer-2"), 0);
    EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-2").empty());
    // Used: refused the second time.
    EXPECT_EQ(useResetLink(tokens[0], "lumora-viewer-3"), 403025);
    // Each works for an hour from its mail: these two were mailed two minutes and a minute ago.
    now_ += std::chrono::minutes(58) - std::chrono::seconds(1);
    // tokens[1] was mailed two minutes before the 58-minute step, so it is now one hour less one
    // second old and still works.
    EXPECT_EQ(useResetLink(tokens[1], "lumora-viewer-3"), 0);
    now_ += std::chrono::minutes(1) + std::chrono::seconds(1);
    // tokens[2] was mailed one minute before, so after the extra minute and second it is exactly
    // one hour old and refused. An age of a full hour is already too old.
    EXPECT_EQ(useResetLink(tokens[2], "lumora-viewer-4"), 403025);
    EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-3").empty());
    // A token never issued gets the same refusal code as a used or expired one.
    EXPECT_EQ(useResetLink("0123", "lumora-viewer-5"), 403025);
}

// A store of the first version kept the mails, their tokens in clear: they go, from every byte
// of the file, and the rest loads.
TEST_F(DevServerStoreTest, AStoreOfTheFirstVersionLosesItsMails) {
    const auto storePath = dataFolder() / DevServerStore::kFileName;
    // Starting and stopping once leaves a current store to turn back into the first version's
    // layout.
    start().reset();
    const std::string token = "5e1f0c0ffee5e1f0c0ffee5e1f0c0ffe";
    {
        // The block closes this connection before the server opens the file. It swaps the
        // hashed-token table for the old mails table holding a token in clear, and marks the file
        // as version 1.
        SQLite::Database database(storePath.string(), SQLite::OPEN_READWRITE);
        database.exec("DROP TABLE reset_tokens");
        database.exec("CREATE TABLE mails (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
        database.exec(R"(INSERT INTO mails VALUES ('0', '{"to": "viewer@lumora.test", )"
                      R"("resetLink": "https://lumora.test/reset-password?token=)" +
                      token + R"("}'))");
        database.exec("PRAGMA user_version = 1");
    }
    // Precondition: the clear token really is in the file's bytes, so its absence later proves the
    // upgrade removed it.
    ASSERT_NE(contents(storePath).find(token), std::string::npos);

    const auto server = start();
    EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-1").empty());
    // The token must be gone from the raw bytes, not merely from the tables.
    EXPECT_EQ(contents(storePath).find(token), std::string::npos);
    EXPECT_EQ(useResetLink(token, "lumora-viewer-2"), 403025);
    SQLite::Database database(storePath.string(), SQLite::OPEN_READONLY);
    // The upgrade leaves the file marked version 2 with the mails table dropped. The login above
    // shows the other records still loaded.
    EXPECT_EQ(database.execAndGet("PRAGMA user_version").getInt(), 2);
    EXPECT_FALSE(database.tableExists("mails"));
}

// The sample users go into a new store only: after that the store's accounts and histories win
// over the sample data, even when it changes.
TEST_F(DevServerStoreTest, TheSampleUsersGoIntoANewStoreOnly) {
    auto server = start();
    const auto viewerSession = logIn("viewer@lumora.test", "lumora-viewer-1");
    const auto accounts = server->identity().accounts();
    const auto viewerHistory = history(viewerSession);
    // The viewer's sample history has four entries. That count is what the restart with changed
    // sample data must keep.
    ASSERT_EQ(viewerHistory["history"].size(), 4u);
    server.reset();

    // The same sample data again, with the viewer's password changed and a new user.
    const auto fixtures = folder_ / "fixtures";
    // A private copy of the default sample data, so it can be edited without touching the shared
    // fixtures.
    std::filesystem::copy(Fixtures::defaultDirectory(), fixtures);
    auto users = json::parse(contents(fixtures / "users.json"));
    // The test relies on the first sample user being the viewer: only then does a refused login
    // with this password show the store won.
    users[0]["password"] = "changed-password-9";
    users.push_back({{"password", "lumora-new-4"},
                     {"profile",
                      {{"email", "new@lumora.test"},
                       {"firstName", "New"},
                       {"lastName", "User"},
                       {"birthYear", 1990}}}});
    // The temporary stream is destroyed at the end of this statement, which flushes the file
    // before the next start reads it.
    std::ofstream(fixtures / "users.json") << users.dump();

    server = start(fixtures);
    EXPECT_EQ(server->identity().accounts(), accounts);
    EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-1").empty());
    // Neither the changed password nor the added user reaches an existing store. Accounts, logins
    // and history all come from the file.
    EXPECT_TRUE(logIn("viewer@lumora.test", "changed-password-9").empty());
    EXPECT_TRUE(logIn("new@lumora.test", "lumora-new-4").empty());
    EXPECT_EQ(history(viewerSession), viewerHistory);
}

// A change the store can't keep (another program holds its write lock) is answered 500 and
// undone; once the store is free again the same calls work.
TEST_F(DevServerStoreTest, AChangeTheStoreCannotKeepIsRefusedAndUndone) {
    const auto server = start();
    const auto viewerSession = logIn("viewer@lumora.test", "lumora-viewer-1");
    // value() throws if the session is unknown, which would stop the test before the lock is
    // taken.
    const auto viewer = server->identity().userIdForToken(viewerSession).value();
    const auto historyBefore = history(viewerSession);
    const auto submit = [&] {
        return client_
            ->post(base_ + "/vela-api/v3/user/history",
                   R"([{"videoId": "hl-s01e01", "brightcoveId": "6100001", "currentPosition": 9}])",
                   {"userToken: " + viewerSession, "Content-Type: application/json"})
            .status;
    };
    const auto login = [&] {
        return client_
            ->post(
                base_ + "/identity/accounts.login",
                json({{"loginID", "binger@lumora.test"}, {"password", "lumora-binger-2"}}).dump(),
                {"Content-Type: application/json", "X-Api-Key: key"})
            .status;
    };
    {
        // A second connection to the same file. The immediate transaction takes SQLite's write
        // lock and keeps it until `holding` is destroyed at the end of the block, which rolls it
        // back.
        SQLite::Database other((dataFolder() / DevServerStore::kFileName).string(),
                               SQLite::OPEN_READWRITE);
        SQLite::Transaction holding(other, SQLite::TransactionBehavior::IMMEDIATE);
        // A login writes a session, so with the lock held both it and the history post are
        // answered 500.
        EXPECT_EQ(login(), 500);
        EXPECT_EQ(submit(), 500);
        // No live session and four history entries show the failed changes were also undone in
        // memory, not only left unwritten.
        EXPECT_EQ(server->identity().accountRecord("binger@lumora.test")["liveSessions"], 0);
        EXPECT_EQ(history(viewerSession), historyBefore);
        EXPECT_EQ(server->watchHistories().at(viewer).size(), 4u);
    }
    // The lock is released here, and the same two calls now succeed.
    EXPECT_EQ(login(), 200);
    EXPECT_EQ(submit(), 200);
    EXPECT_EQ(server->identity().accountRecord("binger@lumora.test")["liveSessions"], 1);
    // The submitted video is new to the viewer's history, so the count goes from the four sample
    // entries to five.
    EXPECT_EQ(server->watchHistories().at(viewer).size(), 5u);
}

// The folder and every file of the store are the user's only, the write-ahead log's too.
TEST_F(DevServerStoreTest, TheStoreIsTheUsersOnly) {
    const auto server = start();
    // A login writes to the store, making sure the write-ahead log and shared-memory files exist
    // before their modes are checked.
    ASSERT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-1").empty());
    EXPECT_EQ(fileMode(dataFolder()), 0700u);
    // The empty suffix is the main database file; the other two are SQLite's write-ahead log and
    // shared-memory files.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto path = dataFolder() / (std::string(DevServerStore::kFileName) + suffix);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(fileMode(path), 0600u) << path;
    }
}

// A store that can't be read stops the start with an error naming it, and is left as it was.
TEST_F(DevServerStoreTest, AStoreItCannotReadIsAClearErrorAndStaysAsItWas) {
    const auto storePath = dataFolder() / DevServerStore::kFileName;
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"not a database",
         [&] {
             std::filesystem::create_directories(dataFolder());
             // 5000 bytes of 'x': a file of some size that SQLite rejects when it reads the
             // header.
             std::ofstream(storePath) << std::string(5000, 'x');
         },
         "it is not a SQLite database"},
        {"a folder", [&] { std::filesystem::create_directories(storePath); }, "unable to open"},
        {"another program's database",
         [&] {
             std::filesystem::create_directories(dataFolder());
             // A valid SQLite file whose user_version is still 0. The error must report that
             // version next to the one expected.
             SQLite::Database(storePath.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
                 .exec("CREATE TABLE notes (text TEXT)");
         },
         "it is no devserver store of version 2 (version 0)"},
        {"cut short",
         [&] {
             // A real store, truncated 100 bytes past the 4096 mark so it ends partway into its
             // data.
             start().reset();
             std::filesystem::resize_file(storePath, 4096 + 100);
         },
         "cannot open the devserver's store"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case begins from an empty data folder so no earlier case's file is left behind.
        std::filesystem::remove_all(dataFolder());
        testCase.make();
        // The bytes before the start. The failed start must leave them identical, with no repair
        // or rewrite.
        const auto before = contents(storePath);
        try {
            // If start() returned, the server would be destroyed at once; the failure message
            // records that it did not throw.
            start();
            ADD_FAILURE() << "the start went on";
        } catch (const DevServerError& error) {
            EXPECT_THAT(error.what(), HasSubstr(storePath.string()));
            EXPECT_THAT(error.what(), HasSubstr(testCase.reason));
        }
        EXPECT_EQ(contents(storePath), before);
    }
}

// A record that doesn't read, or reads as nothing its reader can use, is set aside with a
// warning: the rest loads, and the record is kept in the file.
TEST_F(DevServerStoreTest, ADamagedRecordIsSetAsideAndTheRestLoads) {
    const auto storePath = dataFolder() / DevServerStore::kFileName;
    // Each case injects one bad row into an otherwise sound store. After the start, that row must
    // be the first one in set_aside and gone from its own table.
    const struct {
        const char* name;
        std::string statement;
        const char* table;
        const char* key;
    } cases[] = {
        {"an account of no profile", R"(INSERT INTO accounts VALUES ('a1', '{"profile": 3}'))",
         "accounts", "a1"},
        {"no JSON", R"(INSERT INTO watch_records VALUES ('w1', '{"user": '))", "watch_records",
         "w1"},
        {"text after the object",
         R"(INSERT INTO watch_records VALUES ('w2', '{"user": "u"} junk'))", "watch_records", "w2"},
        // An account that would do, but for what follows it.
        {"a NUL after the object",
         "INSERT INTO accounts VALUES ('a2', CAST(X'"
         "7B2270726F66696C65223A207B7D2C202264617461223A207B7D2C202269735265676973746572656422"
         "3A2066616C73652C20226C6F67696E50726F7669646572223A202273697465222C2022726567536F7572"
         "6365223A2022227D006A756E6B"
         "' AS TEXT))",
         "accounts", "a2"},
        {"nested too deep",
         R"(INSERT INTO accounts VALUES ('a3', '{"profile": {}, "data": {"deep": )" +
             std::string(5000, '[') + std::string(5000, ']') +
             R"(}, "isRegistered": false, "loginProvider": "site", "regSource": ""}'))",
         "accounts", "a3"},
        {"a session of no account", R"(INSERT INTO sessions VALUES ('s1', '{"uid": "gone"}'))",
         "sessions", "s1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::filesystem::remove_all(dataFolder());
        // A fresh, sound store is made first, and the bad row is then written into it with a
        // separate connection.
        start().reset();
        SQLite::Database(storePath.string(), SQLite::OPEN_READWRITE).exec(testCase.statement);

        const auto server = start();
        // The sample viewer still logs in, so the rest of the store loaded despite the bad row.
        EXPECT_FALSE(logIn("viewer@lumora.test", "lumora-viewer-1").empty());
        SQLite::Database database(storePath.string(), SQLite::OPEN_READONLY);
        SQLite::Statement kept(database, "SELECT kind, key FROM set_aside");
        ASSERT_TRUE(kept.executeStep());
        EXPECT_EQ(kept.getColumn(0).getString(), testCase.table);
        EXPECT_EQ(kept.getColumn(1).getString(), testCase.key);
        // The table and key come from the test's own cases, so formatting them straight into the
        // SQL is enough here.
        EXPECT_EQ(database
                      .execAndGet(fmt::format("SELECT count(*) FROM {} WHERE key = '{}'",
                                              testCase.table, testCase.key))
                      .getInt(),
                  0);
    }
}

// Whoever runs the server sees what a start set aside: one line a table, with the count and no
// key, and nothing once the table is sound again.
TEST_F(DevServerStoreTest, RecordsSetAsideAreReportedOnceATableWithTheirCount) {
    const auto storePath = dataFolder() / DevServerStore::kFileName;
    start().reset();
    // Two bad accounts and one orphaned session. The session's key must never appear in the log.
    SQLite::Database(storePath.string(), SQLite::OPEN_READWRITE)
        .exec(R"(INSERT INTO accounts VALUES ('a1', '{"profile": 3}');
                 INSERT INTO accounts VALUES ('a2', 'not JSON');
                 INSERT INTO sessions VALUES ('secret-token', '{"uid": "gone"}');)");
    // The spaces around the table name require the log line to go on after it, and they keep one
    // table's name from matching inside another's.
    const auto linesNaming = [](const std::string& text, const std::string& table) {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            if (line.find("damaged record") != std::string::npos &&
                line.find(" in " + table + " ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    {
        // Only output written while this capture is alive is collected, so it holds just this
        // start's lines.
        LogCapture log;
        start().reset();
        const auto accounts = linesNaming(log.text(), "accounts");
        ASSERT_EQ(accounts.size(), 1u) << log.text();
        EXPECT_THAT(accounts[0], HasSubstr(storePath.string() + ": 2 damaged records in accounts"));
        const auto sessions = linesNaming(log.text(), "sessions");
        ASSERT_EQ(sessions.size(), 1u) << log.text();
        // The singular "record" for a count of one, and the plural for the accounts' two.
        EXPECT_THAT(sessions[0], HasSubstr(": 1 damaged record in sessions"));
        EXPECT_THAT(log.text(), Not(HasSubstr("secret-token")));
        // No damaged watch records were written, so that table must not be reported at all.
        EXPECT_THAT(log.text(), Not(HasSubstr("watch_records")));
    }
    LogCapture log;
    // The first start already moved the bad rows aside, so a further start finds sound tables and
    // logs nothing about them.
    start().reset();
    EXPECT_THAT(log.text(), Not(HasSubstr("damaged record")));
}

}  // namespace
}  // namespace lumora::devserver
