/*
 * Drives the development identity service through IdentityTestServer and checks the error code
 * each accounts call answers, where 0 means success. Each fixture owns a server. Calls go through
 * IdentityTestServer::call, which uses the signed-in session kept by IdentityService, so
 * registering or logging in changes who later calls act for. registerAccount leaves a session,
 * which is why several tests clear it first. Two fixtures swap in settings: one moves the server
 * clock through a shared atomic offset, the other hooks password hashing to check that other calls
 * still get through while a hash runs.
 */
#include "services/devserver/IdentityApi.h"

#include <atomic>
#include <future>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/HTTPClient.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

using lumora::devserver::IdentityApiSettings;

namespace {

using namespace lumora::test;

using Answer = IdentityTestServer::Answer;

// Calls with no error read as 0, so success and failure compare in one EXPECT_EQ.
long codeOf(const Answer& answer) {
    return answer.error ? answer.error->code : 0;
}

// Asks for a fresh registration token first, so every call returns parameters that register
// successfully, as the Complete case expects. Tests then change a single field.
nlohmann::json registration(const std::string& email) {
    const auto init = IdentityTestServer::call("accounts.initRegistration");
    return {{"email", email},
            {"password", "secret1"},
            {"regToken", (*init.response)["regToken"]},
            {"finalizeRegistration", true},
            {"profile", IdentityTestServer::completeProfile()},
            {"data", IdentityTestServer::acceptedTerms()}};
}

class IdentityApiTest : public testing::Test {
  protected:
    IdentityTestServer identity;
};

struct RegistrationCase {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    long errorCode;
};

void PrintTo(const RegistrationCase& value, std::ostream* out) {
    *out << value.name;
}

class RegistrationTest : public IdentityApiTest,
                         public testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationTest, AnswersWithTheServiceCode) {
    // An existing account is needed for the email-in-use cases. Its session is cleared so that
    // isSessionValid afterwards reflects only this registration.
    IdentityTestServer::registerAccount("taken@example.com");
    IdentityService::setSession(std::nullopt);
    auto parameters = registration("new@example.com");
    GetParam().change(parameters);

    const auto answer = IdentityTestServer::call("accounts.register", parameters);

    EXPECT_EQ(codeOf(answer), GetParam().errorCode);
    // Only a successful registration, which finalizes here, leaves a valid session.
    EXPECT_EQ(IdentityService::isSessionValid(), GetParam().errorCode == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationTest,
    testing::Values(
        RegistrationCase{"Complete", [](auto&) {}, 0},
        RegistrationCase{"ThirteenThisYear", [](auto& p) { p["profile"]["birthYear"] = 2003; }, 0},
        RegistrationCase{"BirthYearAsText", [](auto& p) { p["profile"]["birthYear"] = "1990"; }, 0},
        RegistrationCase{"UnderThirteen", [](auto& p) { p["profile"]["birthYear"] = 2004; },
                         403044},
        RegistrationCase{"BirthYearNotANumber",
                         [](auto& p) { p["profile"]["birthYear"] = "nineteen"; }, 400006},
        RegistrationCase{"EmailWithoutDomainDot", [](auto& p) { p["email"] = "ada@example"; },
                         400006},
        RegistrationCase{"EmailWithSpace", [](auto& p) { p["email"] = "ada lovelace@example.com"; },
                         400006},
        RegistrationCase{"EmailWithTwoAts", [](auto& p) { p["email"] = "a@b@example.com"; },
                         400006},
        RegistrationCase{"EmailInUse", [](auto& p) { p["email"] = "taken@example.com"; }, 400003},
        RegistrationCase{"EmailInUseInOtherCase", [](auto& p) { p["email"] = "Taken@Example.com"; },
                         400003},
        RegistrationCase{"ShortPassword", [](auto& p) { p["password"] = "12345"; }, 400009},
        RegistrationCase{"BlankPassword", [](auto& p) { p["password"] = "   "; }, 400002},
        RegistrationCase{"NoRegistrationToken", [](auto& p) { p.erase("regToken"); }, 400002},
        RegistrationCase{"UnknownRegistrationToken", [](auto& p) { p["regToken"] = "nope"; },
                         403002},
        RegistrationCase{"ProfileNotADictionary", [](auto& p) { p["profile"] = "Ada"; }, 400006},
        RegistrationCase{"TermsNotAccepted", [](auto& p) { p["data"]["terms"] = false; }, 206001},
        RegistrationCase{"NoLastName", [](auto& p) { p["profile"].erase("lastName"); }, 206001}),
    [](const auto& info) { return info.param.name; });

TEST_F(IdentityApiTest, ARegistrationTokenRegistersOnce) {
    // The token is used up by the first registration, so reusing it, even with a different email,
    // gets the unknown-token code.
    const auto parameters = registration("ada@example.com");
    ASSERT_EQ(codeOf(IdentityTestServer::call("accounts.register", parameters)), 0);

    auto again = parameters;
    again["email"] = "bob@example.com";
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.register", again)), 403002);
}

TEST_F(IdentityApiTest, APendingRegistrationIsCompletedWithItsToken) {
    // Without a birth year the profile is incomplete. Registration answers 206001 and hands back a
    // token that must be used to complete the account.
    auto parameters = registration("ada@example.com");
    parameters["profile"].erase("birthYear");
    const auto pending = IdentityTestServer::call("accounts.register", parameters);
    ASSERT_EQ(codeOf(pending), 206001);
    const auto regToken = (*pending.response)["regToken"];

    const auto login = IdentityTestServer::call(
        "accounts.login", {{"loginID", "ada@example.com"}, {"password", "secret1"}});
    // Logging in to the pending account answers with the same code and the profile, but creates no
    // session.
    ASSERT_EQ(codeOf(login), 206001);
    EXPECT_EQ((*login.response)["profile"]["firstName"], "Ada");
    EXPECT_FALSE(IdentityService::session());

    // Finalizing before the profile is complete still answers 206001 and returns the same token,
    // so the token survives the early attempt.
    const auto early =
        IdentityTestServer::call("accounts.finalizeRegistration", {{"regToken", regToken}});
    ASSERT_EQ(codeOf(early), 206001);
    EXPECT_EQ((*early.response)["regToken"], regToken);

    // setAccountInfo accepts the registration token in place of a session, which is how the
    // missing birth year is supplied.
    ASSERT_EQ(codeOf(IdentityTestServer::call(
                  "accounts.setAccountInfo",
                  {{"regToken", regToken}, {"profile", {{"birthYear", 1985}}}})),
              0);
    const auto finalised =
        IdentityTestServer::call("accounts.finalizeRegistration", {{"regToken", regToken}});
    ASSERT_EQ(codeOf(finalised), 0);
    EXPECT_EQ((*finalised.response)["profile"]["birthYear"], 1985);
    EXPECT_TRUE(IdentityService::isSessionValid());
    // A finalized token cannot be used again.
    EXPECT_EQ(
        codeOf(IdentityTestServer::call("accounts.finalizeRegistration", {{"regToken", regToken}})),
        403002);
}

TEST_F(IdentityApiTest, ACompleteRegistrationWaitsForFinalisationWhenAsked) {
    auto parameters = registration("ada@example.com");
    // A complete registration with finalizeRegistration false succeeds without a session. The
    // later finalize call returns the same UID.
    parameters["finalizeRegistration"] = false;

    const auto registered = IdentityTestServer::call("accounts.register", parameters);

    ASSERT_EQ(codeOf(registered), 0);
    EXPECT_FALSE(IdentityService::session());
    const auto finalised = IdentityTestServer::call(
        "accounts.finalizeRegistration", {{"regToken", (*registered.response)["regToken"]}});
    ASSERT_EQ(codeOf(finalised), 0);
    EXPECT_EQ((*finalised.response)["UID"], (*registered.response)["UID"]);
}

struct LoginCase {
    const char* name;
    nlohmann::json parameters;
    long errorCode;
};

void PrintTo(const LoginCase& value, std::ostream* out) {
    *out << value.name;
}

class LoginTest : public IdentityApiTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, AnswersWithTheServiceCode) {
    // registerAccount's password is "correct horse", as the Right case shows. Its session is
    // cleared so isSessionValid reflects only the login under test.
    IdentityTestServer::registerAccount("ada@example.com");
    IdentityService::setSession(std::nullopt);

    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.login", GetParam().parameters)),
              GetParam().errorCode);
    EXPECT_EQ(IdentityService::isSessionValid(), GetParam().errorCode == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginTest,
    testing::Values(
        LoginCase{"Right", {{"loginID", "ada@example.com"}, {"password", "correct horse"}}, 0},
        LoginCase{"LoginIdInOtherCase",
                  {{"loginID", "ADA@example.com"}, {"password", "correct horse"}},
                  0},
        LoginCase{"WrongPassword",
                  {{"loginID", "ada@example.com"}, {"password", "Correct horse"}},
                  403042},
        LoginCase{"UnknownLoginId",
                  {{"loginID", "bob@example.com"}, {"password", "correct horse"}},
                  403042},
        LoginCase{"NoPassword", {{"loginID", "ada@example.com"}}, 400002},
        LoginCase{
            "PasswordNotText", {{"loginID", "ada@example.com"}, {"password", 12345678}}, 400002}),
    [](const auto& info) { return info.param.name; });

struct AccountChange {
    const char* name;
    nlohmann::json profile;
    long errorCode;
};

void PrintTo(const AccountChange& value, std::ostream* out) {
    *out << value.name;
}

class AccountChangeTest : public IdentityApiTest,
                          public testing::WithParamInterface<AccountChange> {};

TEST_P(AccountChangeTest, AnswersWithTheServiceCode) {
    // ada registers last, so its session is the one setAccountInfo acts for, and bob's address is
    // the one taken by another account.
    IdentityTestServer::registerAccount("bob@example.com");
    IdentityTestServer::registerAccount("ada@example.com");

    const auto answer =
        IdentityTestServer::call("accounts.setAccountInfo", {{"profile", GetParam().profile}});

    EXPECT_EQ(codeOf(answer), GetParam().errorCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountChangeTest,
    testing::Values(AccountChange{"NewName", {{"firstName", "Ava"}}, 0},
                    AccountChange{"OwnEmailInOtherCase", {{"email", "ADA@example.com"}}, 0},
                    AccountChange{"FreeEmail", {{"email", "ava@example.com"}}, 0},
                    AccountChange{"EmailOfAnotherAccount", {{"email", "bob@example.com"}}, 403043},
                    AccountChange{"InvalidEmail", {{"email", "ava"}}, 400006},
                    AccountChange{"UnderThirteen", {{"birthYear", 2010}}, 403044}),
    [](const auto& info) { return info.param.name; });

TEST_F(IdentityApiTest, ANewEmailIsTheNewLoginId) {
    IdentityTestServer::registerAccount("ada@example.com");
    // After the change only the new address logs in, and the old one answers as an unknown login.
    IdentityTestServer::call("accounts.setAccountInfo",
                             {{"profile", {{"email", "ava@example.com"}}}});

    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.login", {{"loginID", "ava@example.com"},
                                                                 {"password", "correct horse"}})),
              0);
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.login", {{"loginID", "ada@example.com"},
                                                                 {"password", "correct horse"}})),
              403042);
}

TEST_F(IdentityApiTest, ABlankEmailLeavesTheLoginId) {
    IdentityTestServer::registerAccount("ada@example.com");

    // An email of only spaces is ignored while the other profile fields in the same call still
    // apply.
    ASSERT_EQ(
        codeOf(IdentityTestServer::call("accounts.setAccountInfo",
                                        {{"profile", {{"email", " "}, {"lastName", "King"}}}})),
        0);

    const auto info = IdentityTestServer::call("accounts.getAccountInfo");
    EXPECT_EQ((*info.response)["profile"]["email"], "ada@example.com");
    EXPECT_EQ((*info.response)["profile"]["lastName"], "King");
}

TEST_F(IdentityApiTest, DataKeyPathsNestAndNullRemoves) {
    IdentityTestServer::registerAccount("ada@example.com");
    // Dotted data keys nest under their first part, so both subscriptions keys end up in one
    // object. The key "..bad" is dropped, and a null profile value removes that field.
    IdentityTestServer::call("accounts.setAccountInfo", {{"profile", {{"zip", nullptr}}},
                                                         {"data",
                                                          {{"subscriptions.vantor_news", true},
                                                           {"subscriptions.marketing_comms", false},
                                                           {"..bad", 1},
                                                           {"third_party_share", true}}}});

    const auto info = IdentityTestServer::call("accounts.getAccountInfo");

    EXPECT_EQ(
        (*info.response)["data"],
        nlohmann::json({{"terms", true},
                        {"third_party_share", true},
                        {"subscriptions", {{"vantor_news", true}, {"marketing_comms", false}}}}));
    EXPECT_FALSE((*info.response)["profile"].contains("zip"));
}

TEST_F(IdentityApiTest, SignedOutAccountCallsAreUnauthorised) {
    // The fixture signs no one in, so both calls have no session.
    for (const char* method : {"accounts.getAccountInfo", "accounts.setAccountInfo"}) {
        EXPECT_EQ(codeOf(IdentityTestServer::call(method)), 403005) << method;
    }
}

TEST_F(IdentityApiTest, PasswordResetsNeedAnAccount) {
    IdentityTestServer::registerAccount("ada@example.com");

    // A known login succeeds, an unknown one gets 403047, and a blank one gets 400002.
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.resetPassword",
                                              {{"loginID", "ada@example.com"}})),
              0);
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.resetPassword",
                                              {{"loginID", "bob@example.com"}})),
              403047);
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.resetPassword", {{"loginID", " "}})),
              400002);
}

TEST_F(IdentityApiTest, AvailabilityIgnoresCase) {
    IdentityTestServer::registerAccount("ada@example.com");

    // An address already registered reads as taken even in other case.
    for (const auto& [loginID, available] :
         {std::pair{"ADA@example.com", false}, std::pair{"bob@example.com", true}}) {
        const auto answer =
            IdentityTestServer::call("accounts.isAvailableLoginID", {{"loginID", loginID}});
        EXPECT_EQ((*answer.response)["isAvailable"], available) << loginID;
    }
}

TEST_F(IdentityApiTest, SessionsNameTheirUserUntilTheyEnd) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");
    const std::string token = IdentityService::session()->token();

    // Only a session token maps to a user: neither the UID itself nor an empty string does. Once
    // revokeSessions runs, the token no longer maps to anyone.
    EXPECT_EQ(identity.api().userIdForToken(token), uid);
    EXPECT_FALSE(identity.api().userIdForToken(uid));
    EXPECT_FALSE(identity.api().userIdForToken(""));
    identity.api().revokeSessions(uid);
    EXPECT_FALSE(identity.api().userIdForToken(token));
}

TEST_F(IdentityApiTest, AnUnknownMethodIsRefused) {
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.deleteEverything")), 400001);
}

// Sends a raw POST to the named call.
HTTPResponse post(const IdentityTestServer& identity, const std::string& method,
                  const std::string& contentType, const std::string& body) {
    // The raw request carries the content type and API key that call would otherwise add, and it
    // bypasses call's JSON handling.
    HTTPRequest request(
        *NSURL::URLWithString("https://" + identity.domain() + "/identity/" + method), "POST");
    request.headers.setValue(contentType, "Content-Type");
    request.headers.setValue(IdentityTestServer::kApiKey, "X-Api-Key");
    request.HTTPBody = body;
    auto sent = HTTPClient::shared().send(request);
    // Runs the main loop for up to 10 seconds so the client can deliver the response.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !sent.isPending(); }, 10));
    // If no response arrived, a response with status 0 for the same URL is returned, so callers
    // can still read a body.
    return sent.value() ? *sent.value() : HTTPResponse(request.URL, 0);
}

TEST_F(IdentityApiTest, TakesFormParameters) {
    const auto init = IdentityTestServer::call("accounts.initRegistration");
    // profile and data are percent-encoded JSON objects inside the form, and the birth year is
    // given as text.
    const std::string form =
        "email=ada%40example.com&password=secret+one&finalizeRegistration=true&regToken=" +
        (*init.response)["regToken"].get<std::string>() +
        "&profile=%7B%22firstName%22%3A%22Ada%22%2C%22lastName%22%3A%22B%22%2C%22birthYear%22%3A"
        "%221990%22%7D&data=%7B%22terms%22%3Atrue%7D";

    const auto answer = nlohmann::json::parse(
        post(identity, "accounts.register", "application/x-www-form-urlencoded", form).body);

    EXPECT_EQ(answer["errorCode"], 0);
    EXPECT_EQ(answer["profile"]["firstName"], "Ada");
    // The plus in the form's password arrives as a space, as the login with "secret one" shows.
    EXPECT_EQ(codeOf(IdentityTestServer::call(
                  "accounts.login", {{"loginID", "ada@example.com"}, {"password", "secret one"}})),
              0);
}

TEST_F(IdentityApiTest, ABodyThatIsNoObjectIsRefused) {
    // An array, truncated JSON and a bare string each fail before the call runs, with 400001 and
    // HTTP status 400.
    for (const char* body : {"[1, 2]", "{\"loginID\":", "\"text\""}) {
        const auto answer = nlohmann::json::parse(
            post(identity, "accounts.isAvailableLoginID", "application/json", body).body);
        EXPECT_EQ(answer["errorCode"], 400001) << body;
        EXPECT_EQ(answer["statusCode"], 400) << body;
    }
}

// The server's clock, moved by the test.
std::atomic<int> secondsLater{0};

// now reads secondsLater on every call, so a test moves the server clock just by storing a new
// offset.
IdentityApiSettings clockedSettings() {
    auto settings = IdentityTestServer::testSettings();
    settings.now = [] {
        return IdentityTestServer::fixedNow() + std::chrono::seconds(secondsLater);
    };
    return settings;
}

class ClockedIdentityApiTest : public testing::Test {
  protected:
    // The offset is shared by all tests, so it is reset before any call to stop an earlier test's
    // offset from carrying over.
    ClockedIdentityApiTest() { secondsLater = 0; }
    IdentityTestServer identity{clockedSettings()};
};

TEST_F(ClockedIdentityApiTest, RegistrationTokensLastAnHour) {
    // The first token is created at offset 0 and used at 3599, an age of 3599 seconds, which is
    // accepted. The second is created at 3599 and used at 7199, an age of exactly 3600, which is
    // refused. So a token lasts strictly less than an hour.
    const auto early = registration("ada@example.com");
    secondsLater = 3599;
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.register", early)), 0);

    const auto late = registration("bob@example.com");
    secondsLater = 3599 + 3600;
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.register", late)), 403002);
}

TEST_F(ClockedIdentityApiTest, ASessionWithALifetimeEndsAtTheService) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");
    IdentityService::setSession(std::nullopt);
    // The lifetime arrives as text and is counted in seconds: the session still names its user at
    // 59 seconds and has ended at 60.
    IdentityTestServer::call("accounts.login", {{"loginID", "ada@example.com"},
                                                {"password", "correct horse"},
                                                {"sessionExpiration", "60"}});
    const std::string token = IdentityService::session()->token();

    secondsLater = 59;
    EXPECT_EQ(identity.api().userIdForToken(token), uid);
    secondsLater = 60;
    EXPECT_FALSE(identity.api().userIdForToken(token));
    // The ended session also makes account calls unauthorised.
    EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.getAccountInfo")), 403005);
}

}  // namespace

// Counts the password hashes the server runs and, while each is done, sends another call: the
// accounts stay open to other calls while a password is hashed.
struct PasswordHashProbe {
    // hashes counts hook runs. callsHeldBack counts other calls that did not finish within 10
    // seconds while a hash was running.
    std::atomic<int> hashes{0};
    std::atomic<int> callsHeldBack{0};
    lumora::devserver::IdentityApi* api = nullptr;
    std::vector<std::thread> otherCalls;
};
PasswordHashProbe probe;

// Each hash starts a thread that makes another call into the API and waits up to 10 seconds for
// it. If hashing held the accounts lock, that call would wait for the lock and be counted as held
// back.
IdentityApiSettings probedSettings() {
    auto settings = IdentityTestServer::testSettings();
    settings.passwordHashed = [] {
        ++probe.hashes;
        std::promise<void> answered;
        auto done = answered.get_future();
        probe.otherCalls.emplace_back([&answered] {
            (void)probe.api->userIdForToken("no such session");
            answered.set_value();
        });
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ++probe.callsHeldBack;
        }
    };
    return settings;
}

class PasswordHashingTest : public testing::Test {
  protected:
    // Points the probe at this test's server before any call, so the hook's threads reach the
    // right API.
    PasswordHashingTest() {
        probe.hashes = 0;
        probe.callsHeldBack = 0;
        probe.api = &identity.api();
    }
    // The threads use probe.api, so they are joined before it is cleared.
    ~PasswordHashingTest() override {
        for (auto& call : probe.otherCalls) {
            call.join();
        }
        probe.otherCalls.clear();
        probe.api = nullptr;
    }
    IdentityTestServer identity{probedSettings()};
};

// An unknown login is checked against a stand-in record, so it costs what a wrong password
// costs and does not tell which accounts exist.
TEST_F(PasswordHashingTest, EveryLoginWithAPasswordIsHashedOutsideTheLock) {
    // Registering hashes the password once.
    IdentityTestServer::registerAccount("ada@example.com");
    EXPECT_EQ(probe.hashes, 1);
    const struct {
        const char* name;
        nlohmann::json parameters;
        long errorCode;
        int hashes;
    } cases[] = {
        {"right password", {{"loginID", "ada@example.com"}, {"password", "correct horse"}}, 0, 1},
        {"wrong password",
         {{"loginID", "ada@example.com"}, {"password", "wrong horse"}},
         403042,
         1},
        {"unknown login",
         {{"loginID", "bob@example.com"}, {"password", "correct horse"}},
         403042,
         1},
        {"no password", {{"loginID", "ada@example.com"}}, 400002, 0},
    };
    for (const auto& c : cases) {
        probe.hashes = 0;
        EXPECT_EQ(codeOf(IdentityTestServer::call("accounts.login", c.parameters)), c.errorCode)
            << c.name;
        EXPECT_EQ(probe.hashes, c.hashes) << c.name;
    }
    // No call was held back, so none of the hashes blocked other calls.
    EXPECT_EQ(probe.callsHeldBack, 0);
}
