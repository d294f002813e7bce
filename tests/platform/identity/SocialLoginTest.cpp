/*
 * Tests IdentityService::loginToProvider with a replaceable provider step in place of a real
 * social sign-in. The fixture installs a step that records each provider and parameter set and
 * finishes at once with the outcome held in the fixture, so a test sets that outcome before
 * calling signIn, which spins the main run loop until the completion arrives. The cases cover what
 * reaches the step and the server, steps that end without an identity, registering and linking a
 * new identity by regToken, refusals by birth year, a step that finishes twice, and
 * SocialLoginManager's static log-out counter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityError.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/SocialLoginManager.h"
#include "tests/platform/identity/support/IdentityTestServer.h"
#include "tests/platform/identity/support/RecordingSessionDelegate.h"

using testing::ElementsAre;

namespace {

using namespace lumora::test;

// What a loginToProvider completion delivers: the user JSON and an error, if any.
struct SocialAnswer {
    nlohmann::json user;
    std::optional<NSError> error;
};

// The identity a granted step hands over; the email can match a site account, as one test
// arranges.
nlohmann::json identityOf(const std::string& providerUID, const std::string& email) {
    return {{"providerUID", providerUID},
            {"email", email},
            {"firstName", "Grace"},
            {"lastName", "Hopper"}};
}

// Signs in with a provider step that ends with the outcome the test sets.
class SocialLoginTest : public testing::Test {
  protected:
    SocialLoginTest() {
        IdentityService::setSessionDelegate(delegate);
        // finish runs synchronously inside the step with the current outcome, so setting outcome
        // before signIn decides the result.
        IdentityService::setSocialProviderStep(
            [this](const std::string& provider, const nlohmann::json& parameters,
                   const std::shared_ptr<UIViewController>&,
                   std::function<void(SocialProviderOutcome)> finish) {
                stepCalls.push_back({provider, parameters});
                finish(outcome);
            });
    }

    // The default parameters carry sessionExpiration -2, which the first test expects forwarded
    // unchanged.
    SocialAnswer signIn(const nlohmann::json& parameters = {{"sessionExpiration", -2}}) {
        std::optional<SocialAnswer> answer;
        IdentityService::loginToProvider(
            "facebook", parameters, nullptr,
            [&](const nlohmann::json& user, const std::optional<NSError>& error) {
                answer = SocialAnswer{user, error};
            });
        // EXPECT rather than ASSERT, so after a timeout the helper still returns, with a null user
        // and no error.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));
        return answer.value_or(SocialAnswer{});
    }

    IdentityTestServer identity;
    std::shared_ptr<RecordingSessionDelegate> delegate =
        std::make_shared<RecordingSessionDelegate>();
    SocialProviderOutcome outcome =
        SocialProviderOutcome::granted(identityOf("fb-1", "grace@example.com"));
    std::vector<std::pair<std::string, nlohmann::json>> stepCalls;
};

TEST_F(SocialLoginTest, TheStepGetsTheProviderAndParameters) {
    signIn({{"facebookReadPermissions", "public_profile,email"}, {"sessionExpiration", -2}});

    ASSERT_EQ(stepCalls.size(), 1U);
    EXPECT_EQ(stepCalls[0].first, "facebook");
    EXPECT_EQ(stepCalls[0].second["facebookReadPermissions"], "public_profile,email");
    // The last request is the sign-in call the step led to.
    const auto body = nlohmann::json::parse(identity.calls().back().body);
    EXPECT_EQ(body["provider"], "facebook");
    EXPECT_EQ(body["sessionExpiration"], -2);
    EXPECT_EQ(body["socialIdentity"]["providerUID"], "fb-1");
    // facebookReadPermissions goes to the step only and stays out of the request body.
    EXPECT_FALSE(body.contains("facebookReadPermissions"));
}

struct EndedStep {
    const char* name;
    std::optional<SocialProviderOutcome> outcome;  // none: no step installed
    long errorCode;
};

void PrintTo(const EndedStep& value, std::ostream* out) {
    *out << value.name;
}

// Each case gets the social fixture's own server, delegate and step.
class EndedStepTest : public SocialLoginTest, public testing::WithParamInterface<EndedStep> {};

TEST_P(EndedStepTest, FailsWithoutCallingTheService) {
    // A case without an outcome removes the step instead of changing its result.
    if (GetParam().outcome) {
        outcome = *GetParam().outcome;
    } else {
        IdentityService::setSocialProviderStep(nullptr);
    }

    const auto answer = signIn();

    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->domain, IdentityErrorDomain);
    EXPECT_EQ(answer.error->code, GetParam().errorCode);
    EXPECT_TRUE(answer.user.is_null());
    // Failing before the service leaves no request, no user and no session.
    EXPECT_EQ(identity.calls().size(), 0U);
    EXPECT_FALSE(IdentityService::session());
}

// A cancel maps to 200001, a failure with a code keeps that code, and a failure with code 0 or no
// step at all becomes 500001.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, EndedStepTest,
    testing::Values(EndedStep{"Cancelled", SocialProviderOutcome::cancelled(), 200001},
                    EndedStep{"SocialSessionInvalid", SocialProviderOutcome::failed(403001),
                              403001},
                    EndedStep{"FailedWithoutCode", SocialProviderOutcome::failed(0), 500001},
                    EndedStep{"NoStep", std::nullopt, 500001}),
    [](const auto& info) { return info.param.name; });

TEST_F(SocialLoginTest, ANewIdentityRegistersOnceItsDetailsAreComplete) {
    // A first sign-in with this identity ends in 206001, giving a regToken and the identity's
    // profile but no session.
    const auto pending = signIn();

    ASSERT_TRUE(pending.error);
    EXPECT_EQ(pending.error->code, 206001);
    const auto regToken = pending.error->userInfo["regToken"];
    EXPECT_TRUE(regToken.is_string() && !regToken.get<std::string>().empty());
    EXPECT_EQ(pending.user["profile"]["firstName"], "Grace");
    EXPECT_EQ(pending.user["profile"]["email"], "grace@example.com");
    EXPECT_FALSE(IdentityService::session());

    // Supplies the birth year and accepted terms by regToken; the result goes unchecked, and
    // finalising shows whether it took.
    IdentityTestServer::call("accounts.setAccountInfo",
                             {{"regToken", regToken},
                              {"profile", {{"birthYear", 1980}}},
                              {"data", IdentityTestServer::acceptedTerms()}});
    const auto finalised =
        IdentityTestServer::call("accounts.finalizeRegistration", {{"regToken", regToken}});
    ASSERT_FALSE(finalised.error);
    const auto uid = (*finalised.response)["UID"];
    // Drops the session finalising created, so the next sign-in must log in afresh.
    IdentityService::setSession(std::nullopt);

    const auto again = signIn();
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.user["UID"], uid);
    EXPECT_EQ(again.user["loginProvider"], "facebook");
    EXPECT_TRUE(IdentityService::isSessionValid());
    // Two logins: one from finalising and one from the second sign-in, while the pending first
    // attempt sent none.
    EXPECT_THAT(delegate->calls, ElementsAre("login", "login"));
}

TEST_F(SocialLoginTest, AnIdentityWithASiteAccountsEmailMustBeLinked) {
    const std::string uid = IdentityTestServer::registerAccount("grace@example.com");
    IdentityService::setSession(std::nullopt);

    const auto refused = signIn();
    ASSERT_TRUE(refused.error);
    // An identity whose email belongs to a site account is refused with 403043, naming that login
    // ID and giving a regToken for linking.
    EXPECT_EQ(refused.error->code, 403043);
    EXPECT_EQ(refused.error->userInfo["existingLoginID"], "grace@example.com");
    const auto regToken = refused.error->userInfo["regToken"];
    EXPECT_FALSE(IdentityService::session());

    const auto wrong = IdentityTestServer::call(
        "accounts.linkAccounts",
        {{"regToken", regToken}, {"loginID", "grace@example.com"}, {"password", "wrong horse"}});
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->code, 403042);

    // The login ID differs from the registered one in letter case and still matches.
    const auto linked = IdentityTestServer::call("accounts.linkAccounts",
                                                 {{"regToken", regToken},
                                                  {"loginID", "GRACE@example.com"},
                                                  {"password", IdentityTestServer::kPassword}});
    ASSERT_FALSE(linked.error);
    EXPECT_EQ((*linked.response)["UID"], uid);
    IdentityService::setSession(std::nullopt);

    const auto again = signIn();
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.user["UID"], uid);
}

TEST_F(SocialLoginTest, ALinkTokenLinksOnce) {
    IdentityTestServer::registerAccount("grace@example.com");
    // Registration left a session, yet the sign-in still ends in an error whose userInfo holds the
    // regToken used below.
    const auto regToken = signIn().error->userInfo["regToken"];
    const nlohmann::json link = {{"regToken", regToken},
                                 {"loginID", "grace@example.com"},
                                 {"password", IdentityTestServer::kPassword}};
    ASSERT_FALSE(IdentityTestServer::call("accounts.linkAccounts", link).error);

    // Reusing the same regToken fails with 403002.
    const auto second = IdentityTestServer::call("accounts.linkAccounts", link);

    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->code, 403002);
}

TEST_F(SocialLoginTest, AnIdentityUnderThirteenOrWithAFutureBirthYearIsRefused) {
    // Each birth year gets its own providerUID so one case cannot meet an identity the other left.
    for (const auto& [birthYear, errorCode] : {std::pair{2004, 403044}, std::pair{2100, 400006}}) {
        // This local identity hides the fixture's server member of the same name inside the loop.
        auto identity = identityOf("fb-" + std::to_string(birthYear), "kid@example.com");
        identity["birthYear"] = birthYear;
        outcome = SocialProviderOutcome::granted(identity);

        const auto answer = signIn();

        ASSERT_TRUE(answer.error) << birthYear;
        EXPECT_EQ(answer.error->code, errorCode) << birthYear;
    }
    // Neither refusal created an account, so the email is still available.
    EXPECT_TRUE(
        IdentityTestServer::call("accounts.isAvailableLoginID", {{"loginID", "kid@example.com"}})
            .response->fields()["isAvailable"]);
}

TEST_F(SocialLoginTest, AStepThatFinishesTwiceCompletesOnce) {
    // Replaces the fixture's step with one that finishes twice.
    IdentityService::setSocialProviderStep([](const std::string&, const nlohmann::json&,
                                              const std::shared_ptr<UIViewController>&,
                                              std::function<void(SocialProviderOutcome)> finish) {
        finish(SocialProviderOutcome::cancelled());
        finish(SocialProviderOutcome::cancelled());
    });
    int completions = 0;
    IdentityService::loginToProvider("facebook", nlohmann::json::object(), nullptr,
                                     [&](const auto&, const auto&) { ++completions; });

    // Draining runs any completion queued by either finish before the count is read.
    RunLoop::main().drain();

    EXPECT_EQ(completions, 1);
}

TEST(SocialLoginManagerTest, CountsItsLogOuts) {
    // The counter is static, so it is reset before counting and checked again after a reset.
    SocialLoginManager::resetLogOutCount();
    SocialLoginManager().logOut();
    SocialLoginManager().logOut();

    EXPECT_EQ(SocialLoginManager::logOutCount(), 2);
    SocialLoginManager::resetLogOutCount();
    EXPECT_EQ(SocialLoginManager::logOutCount(), 0);
}

}  // namespace
