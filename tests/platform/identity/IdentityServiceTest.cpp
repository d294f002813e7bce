/*
 * Tests IdentityService end to end against an IdentityTestServer that each fixture starts and
 * whose received requests the tests inspect. Each test installs a RecordingSessionDelegate, so the
 * order of login, logout and infoChanged notifications can be checked, and
 * IdentityTestServer::registerAccount leaves the service signed in. The cases cover the session
 * kept in a 0600 file across reset and initWithAPIKey, what headers and bodies carry, local
 * refusal of unusable settings and malformed calls, how service, transport and parsing failures
 * become NSError values, logout, expiry, recovery from a damaged session file, and what must never
 * be logged.
 */
#include "platform/identity/IdentityService.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityError.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/identity/support/IdentityTestServer.h"
#include "tests/platform/identity/support/RecordingSessionDelegate.h"

using lumora::devserver::SelfSignedCertificate;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

using namespace lumora::test;

// Tests expect each session the service writes at this path and check both its permissions and its
// removal.
std::filesystem::path sessionFile() {
    return DataFolder::root() / "identity-session.json";
}

class IdentityServiceTest : public testing::Test {
  protected:
    // Set before any account is registered, so the delegate sees the login that registration
    // causes.
    IdentityServiceTest() { IdentityService::setSessionDelegate(delegate); }

    IdentityTestServer identity;
    std::shared_ptr<RecordingSessionDelegate> delegate =
        std::make_shared<RecordingSessionDelegate>();
};

TEST_F(IdentityServiceTest, SignInKeepsTheSessionAcrossLaunches) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");

    ASSERT_TRUE(IdentityService::isSessionValid());
    ASSERT_THAT(delegate->calls, ElementsAre("login"));
    EXPECT_EQ(delegate->users[0]["UID"], uid);
    // The user handed to the delegate carries the UID but not the session details.
    EXPECT_FALSE(delegate->users[0].contains("sessionInfo"));
    struct stat status {};
    ASSERT_EQ(::stat(sessionFile().c_str(), &status), 0);
    // Masks the permission bits; 0600 means only the owner may read or write the file.
    EXPECT_EQ(status.st_mode & 0777, 0600);

    const auto kept = IdentityService::session();
    // reset drops the in-memory session, so the later initWithAPIKey must restore the same session
    // from the file alone.
    IdentityService::reset();
    EXPECT_FALSE(IdentityService::session());
    IdentityService::initWithAPIKey(IdentityTestServer::kApiKey, identity.domain());
    EXPECT_EQ(IdentityService::session(), kept);

    // A call made with the restored session still reaches the account.
    const auto info = IdentityTestServer::call("accounts.getAccountInfo");
    ASSERT_FALSE(info.error);
    EXPECT_EQ((*info.response)["UID"], uid);
    EXPECT_EQ((*info.response)["profile"]["firstName"], "Ada");
}

TEST_F(IdentityServiceTest, AnswersNeverShowTheSession) {
    IdentityTestServer::registerAccount("ada@example.com");
    const auto login = IdentityTestServer::call(
        "accounts.login", {{"loginID", "ada@example.com"}, {"password", "correct horse"}});

    ASSERT_FALSE(login.error);
    // Neither a sessionInfo key nor the token text may appear anywhere in the returned fields.
    EXPECT_FALSE(login.response->fields().contains("sessionInfo"));
    EXPECT_THAT(login.response->fields().dump(),
                Not(HasSubstr(IdentityService::session()->token())));
}

TEST_F(IdentityServiceTest, CallsCarryKeyAndSessionOnlyInHeaders) {
    IdentityTestServer::registerAccount("ada@example.com");
    IdentityTestServer::call("accounts.isAvailableLoginID", {{"loginID", "bob@example.com"}});

    // calls() lists the requests the server received; back() is the one just made.
    const auto request = identity.calls().back();
    EXPECT_EQ(request.path, "/identity/accounts.isAvailableLoginID");
    EXPECT_EQ(request.headers.find("X-Api-Key")->second, IdentityTestServer::kApiKey);
    EXPECT_EQ(request.headers.find("Authorization")->second,
              "Bearer " + IdentityService::session()->token());
    // The body holds exactly the parameters, so neither key nor session travels there.
    EXPECT_EQ(nlohmann::json::parse(request.body),
              nlohmann::json({{"loginID", "bob@example.com"}}));
}

TEST_F(IdentityServiceTest, SignedOutCallsCarryNoSession) {
    // No account is registered in this test, so there is no session to send.
    IdentityTestServer::call("accounts.isAvailableLoginID", {{"loginID", "bob@example.com"}});

    const auto request = identity.calls().back();
    EXPECT_EQ(request.headers.count("Authorization"), 0U);
}

// One setting initWithAPIKey is expected to reject; name labels the generated test case.
struct UnusableSetting {
    const char* name;
    std::string apiKey;
    std::string domain;  // "" for the test server's
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const UnusableSetting& value, std::ostream* out) {
    *out << value.name;
}

// Inherits the fixture, so each case still gets its own server and delegate.
class UnusableSettingTest : public IdentityServiceTest,
                            public testing::WithParamInterface<UnusableSetting> {};

TEST_P(UnusableSettingTest, LeavesTheLibraryUninitialisedAndSendsNothing) {
    const auto& setting = GetParam();
    // reset first, so the fixture's earlier valid setup cannot carry into the check.
    IdentityService::reset();
    IdentityService::initWithAPIKey(setting.apiKey,
                                    setting.domain.empty() ? identity.domain() : setting.domain);

    EXPECT_FALSE(IdentityService::isInitialized());
    // A call on the uninitialised service fails locally with IdentityErrorCodeInvalidApiKey and no
    // response, and the server records no request.
    const auto answer = IdentityTestServer::call("accounts.initRegistration");
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->domain, IdentityErrorDomain);
    EXPECT_EQ(answer.error->code, IdentityErrorCodeInvalidApiKey);
    EXPECT_FALSE(answer.response);
    EXPECT_EQ(identity.calls().size(), 0U);
}

// Each case is named after its name field, which gtest requires to hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, UnusableSettingTest,
    testing::Values(UnusableSetting{"EmptyKey", "", ""},
                    UnusableSetting{"KeyWithLineBreak", "key\r\nX-Other: 1", ""},
                    UnusableSetting{"DomainWithPath", "key", "127.0.0.1/evil"},
                    UnusableSetting{"DomainWithUserInfo", "key", "user@127.0.0.1"},
                    UnusableSetting{"PortOutOfRange", "key", "127.0.0.1:65536"},
                    UnusableSetting{"EmptyPort", "key", "127.0.0.1:"}),
    [](const auto& info) { return info.param.name; });

TEST_F(IdentityServiceTest, AWrongKeyIsRefusedByTheService) {
    // A key that passes the local checks is sent, and the refusal comes from the server: code
    // 400093 both in the error and in the response.
    IdentityService::initWithAPIKey("another-key", identity.domain());

    const auto answer = IdentityTestServer::call("accounts.initRegistration");

    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, 400093);
    EXPECT_EQ(answer.response->errorCode(), 400093);
}

TEST_F(IdentityServiceTest, MalformedCallsAreRefusedBeforeSending) {
    // A method name with a space, one with a relative path segment, and parameters that are an
    // array rather than an object.
    for (const auto& [method, parameters] :
         {std::pair<std::string, nlohmann::json>{"accounts login", nlohmann::json::object()},
          {"../admin", nlohmann::json::object()},
          {"accounts.login", nlohmann::json::array({1})}}) {
        const auto answer = IdentityTestServer::call(method, parameters);
        ASSERT_TRUE(answer.error) << method;
        EXPECT_EQ(answer.error->code, IdentityErrorCodeInvalidRequestFormat) << method;
    }
    // Checked once after the loop: none of the three may reach the server.
    EXPECT_EQ(identity.calls().size(), 0U);
}

TEST_F(IdentityServiceTest, ServiceErrorsCarryTheirCodeMessageAndFields) {
    IdentityTestServer::registerAccount("ada@example.com");
    const auto wrong = IdentityTestServer::call(
        "accounts.login", {{"loginID", "ada@example.com"}, {"password", "wrong horse"}});

    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->domain, IdentityErrorDomain);
    // The service's error code becomes the NSError code and its message the localized description,
    // while the response keeps that code and the HTTP status 403.
    EXPECT_EQ(wrong.error->code, 403042);
    EXPECT_EQ(wrong.error->localizedDescription(), "Invalid LoginID");
    ASSERT_TRUE(wrong.response);
    EXPECT_EQ(wrong.response->errorCode(), 403042);
    EXPECT_EQ(wrong.response->statusCode(), 403);

    // initRegistration supplies the regToken the register call needs.
    const auto init = IdentityTestServer::call("accounts.initRegistration");
    const auto pending =
        IdentityTestServer::call("accounts.register", {{"email", "bob@example.com"},
                                                       {"password", "secret1"},
                                                       {"regToken", (*init.response)["regToken"]},
                                                       {"finalizeRegistration", true}});
    ASSERT_TRUE(pending.error);
    EXPECT_EQ(pending.error->code, 206001);
    // Fields of an error answer, such as regToken and profile, are copied into userInfo.
    EXPECT_EQ(pending.error->userInfo["regToken"], (*pending.response)["regToken"]);
    EXPECT_EQ(pending.error->userInfo["profile"]["email"], "bob@example.com");
}

TEST_F(IdentityServiceTest, ARevokedSessionIsUnauthorisedButStaysUntilDropped) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");
    // The sessions are revoked at the server alone; the client is not told.
    identity.api().revokeSessions(uid);

    const auto info = IdentityTestServer::call("accounts.getAccountInfo");

    ASSERT_TRUE(info.error);
    EXPECT_EQ(info.error->code, 403005);
    // The 403005 refusal does not end the local session; only logout or expiry drops it.
    EXPECT_TRUE(IdentityService::isSessionValid());
}

TEST_F(IdentityServiceTest, LogoutEndsTheSessionAtTheServiceAndHere) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");
    const std::string token = IdentityService::session()->token();
    ASSERT_EQ(identity.api().userIdForToken(token), uid);

    std::optional<IdentityTestServer::Answer> answer;
    std::vector<std::string> callsAtCompletion;
    // The handler checks from inside that the session is already gone and snapshots the delegate
    // calls at that moment.
    IdentityService::logoutWithCompletionHandler([&](const auto& response, const auto& error) {
        answer = IdentityTestServer::Answer{response, error};
        callsAtCompletion = delegate->calls;
        EXPECT_FALSE(IdentityService::session());
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));

    EXPECT_FALSE(answer->error);
    // The delegate hears logout before the completion handler runs.
    EXPECT_THAT(callsAtCompletion, ElementsAre("login", "logout"));
    // The token no longer maps to a user at the server, and the session file is deleted.
    EXPECT_FALSE(identity.api().userIdForToken(token));
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));
}

TEST_F(IdentityServiceTest, LogoutWhileOfflineStillDropsTheSession) {
    IdentityTestServer::registerAccount("ada@example.com");
    // With the network marked unreachable the logout request cannot be sent.
    NetworkReachabilityManager::sharedManager().setReachable(false);

    std::optional<IdentityTestServer::Answer> answer;
    IdentityService::logoutWithCompletionHandler([&](const auto& response, const auto& error) {
        answer = IdentityTestServer::Answer{response, error};
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));

    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->domain, NSURLErrorDomain);
    EXPECT_EQ(answer->error->code, NSURLErrorNotConnectedToInternet);
    EXPECT_FALSE(answer->response);
    // Although the call failed without a response, the session is dropped and the delegate is
    // still told.
    EXPECT_FALSE(IdentityService::session());
    EXPECT_THAT(delegate->calls, ElementsAre("login", "logout"));
}

TEST_F(IdentityServiceTest, AnUntrustedServerGetsNoCall) {
    // Hands the client a freshly made self-signed certificate as its PEM set, one the test server
    // does not present.
    HTTPClient::shared().setTrustedCertificatesPEM(SelfSignedCertificate::make().pem());

    const auto answer = IdentityTestServer::call("accounts.initRegistration");

    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->domain, NSURLErrorDomain);
    EXPECT_EQ(answer.error->code, NSURLErrorServerCertificateUntrusted);
    // The connection fails before any request reaches the server.
    EXPECT_EQ(identity.calls().size(), 0U);
}

TEST_F(IdentityServiceTest, AnAnswerThatIsNoJSONObjectIsAServerError) {
    // The server answers with HTML and status 502 in place of a JSON object.
    identity.overrideAnswer("accounts.login", 502, "<html>Bad gateway</html>", "text/html");

    const auto answer = IdentityTestServer::call("accounts.login");

    ASSERT_TRUE(answer.error);
    // Such an answer becomes IdentityErrorCodeGeneralServerError, carries the HTTP status in
    // userInfo and has no response object.
    EXPECT_EQ(answer.error->code, IdentityErrorCodeGeneralServerError);
    EXPECT_EQ(answer.error->userInfo["statusCode"], 502);
    EXPECT_FALSE(answer.response);
}

TEST_F(IdentityServiceTest, ASessionWithAnExpiryEndsOnTime) {
    // Within this scope time moves only through clock.advance.
    ManualClockScope clock;
    IdentityTestServer::registerAccount("ada@example.com");
    // Drops the session registration created, so the login below makes the one with an expiry of
    // 60.
    IdentityService::setSession(std::nullopt);
    const auto login = IdentityTestServer::call(
        "accounts.login",
        {{"loginID", "ada@example.com"}, {"password", "correct horse"}, {"sessionExpiration", 60}});
    ASSERT_FALSE(login.error);
    ASSERT_TRUE(IdentityService::isSessionValid());

    // At 59 of the 60 the session is still valid.
    clock.advance(59);
    IdentityService::handleDidBecomeActive();
    EXPECT_TRUE(IdentityService::isSessionValid());

    // At exactly 60 it counts as expired: isSessionValid turns false while session() still returns
    // it.
    clock.advance(1);
    EXPECT_FALSE(IdentityService::isSessionValid());
    EXPECT_TRUE(IdentityService::session());
    // Only handleDidBecomeActive drops the expired session and deletes its file.
    IdentityService::handleDidBecomeActive();
    EXPECT_FALSE(IdentityService::session());
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));
}

TEST_F(IdentityServiceTest, AnUnusableSessionFileIsSetAside) {
    // A token that is a number, a token holding an escaped line break, an expiration that is no
    // date, and truncated JSON.
    for (const char* contents : {R"({"sessionToken": 5})", R"({"sessionToken": "a\nb"})",
                                 R"({"sessionToken": "t", "expirationDate": "soon"})", "[1, 2"}) {
        std::ofstream(sessionFile()) << contents;
        // reset before init so each load reads the file just written.
        IdentityService::reset();
        // Captures only what the following init logs.
        LogCapture log;
        IdentityService::initWithAPIKey(IdentityTestServer::kApiKey, identity.domain());

        EXPECT_FALSE(IdentityService::session()) << contents;
        // The unreadable file is renamed with a .corrupt suffix rather than left in place.
        EXPECT_TRUE(std::filesystem::exists(sessionFile().string() + ".corrupt")) << contents;
        // The token text as written in the file, with its backslash escape, must not show up in
        // the log.
        EXPECT_THAT(log.text(), Not(HasSubstr("a\\nb")));
        // Removing the renamed file keeps the next iteration from passing on this one's leftover.
        std::filesystem::remove(sessionFile().string() + ".corrupt");
    }
}

TEST_F(IdentityServiceTest, SavingTheSignedInAccountTellsTheDelegate) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");

    const auto saved =
        IdentityTestServer::call("accounts.setAccountInfo", {{"profile", {{"firstName", "Ava"}}}});

    ASSERT_FALSE(saved.error);
    // A successful save of the signed-in account sends infoChanged with that account's UID.
    ASSERT_THAT(delegate->calls, ElementsAre("login", "infoChanged"));
    EXPECT_EQ(delegate->users[1]["UID"], uid);
}

TEST_F(IdentityServiceTest, CompletingAPendingRegistrationIsNoChangeOfTheSignedInAccount) {
    // No account is registered here, so the test starts signed out.
    const auto init = IdentityTestServer::call("accounts.initRegistration");
    const auto pending =
        IdentityTestServer::call("accounts.register", {{"email", "bob@example.com"},
                                                       {"password", "secret1"},
                                                       {"regToken", (*init.response)["regToken"]},
                                                       {"finalizeRegistration", true}});
    const auto regToken = (*pending.response)["regToken"];

    const auto saved = IdentityTestServer::call("accounts.setAccountInfo",
                                                {{"regToken", regToken},
                                                 {"profile", IdentityTestServer::completeProfile()},
                                                 {"data", IdentityTestServer::acceptedTerms()}});
    ASSERT_FALSE(saved.error);
    // Saving by regToken concerns a registration in progress, so the delegate hears nothing.
    EXPECT_TRUE(delegate->calls.empty());

    const auto finalised =
        IdentityTestServer::call("accounts.finalizeRegistration", {{"regToken", regToken}});
    ASSERT_FALSE(finalised.error);
    // Finalising the registration signs it in and sends login.
    EXPECT_THAT(delegate->calls, ElementsAre("login"));
    EXPECT_TRUE(IdentityService::isSessionValid());
}

TEST_F(IdentityServiceTest, ADroppedDelegateIsNotCalled) {
    // Drops the fixture's reference after handing it to the service; registration must still sign
    // in.
    delegate.reset();

    IdentityTestServer::registerAccount("ada@example.com");

    EXPECT_TRUE(IdentityService::isSessionValid());
}

TEST_F(IdentityServiceTest, SecretsAreNeverLogged) {
    LogCapture log;
    IdentityTestServer::registerAccount("ada@example.com");
    const std::string token = IdentityService::session()->token();
    IdentityTestServer::call("accounts.login",
                             {{"loginID", "ada@example.com"}, {"password", "wrong horse"}});
    // A key with a line break, then the valid key again so the later calls are sent.
    IdentityService::initWithAPIKey("bad\nkey", identity.domain());
    IdentityService::initWithAPIKey(IdentityTestServer::kApiKey, identity.domain());
    identity.overrideAnswer("accounts.getAccountInfo", 500, "Internal error", "text/plain");
    IdentityTestServer::call("accounts.getAccountInfo");
    // With the network off the last call fails in transport, a third failure path that gets
    // logged.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    IdentityTestServer::call("accounts.getAccountInfo");

    const std::string logged = log.text();
    // Shows that logging is active, so the absence checks below mean something.
    EXPECT_THAT(logged, HasSubstr("accounts.getAccountInfo"));
    for (const std::string& secret :
         {std::string(IdentityTestServer::kApiKey), token, std::string("correct horse"),
          std::string("wrong horse"), std::string("bad\nkey")}) {
        EXPECT_THAT(logged, Not(HasSubstr(secret)));
    }
}

TEST_F(IdentityServiceTest, NoURLBelongsToTheLibrary) {
    // The service claims no URL, not even one with the lumora scheme.
    EXPECT_FALSE(IdentityService::handleOpenURL(*NSURL::URLWithString("lumora://show/42"),
                                                "com.example.browser", nullptr));
}

}  // namespace
