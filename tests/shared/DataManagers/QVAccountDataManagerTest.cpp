#include "shared/DataManagers/QVAccountDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/identity/IdentityError.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shared/Helpers/QVKeychainHelper.h"
#include "tests/shared/SessionManagers/AccountServiceTest.h"

using testing::ElementsAre;

namespace {

using namespace lumora::test;

using json = nlohmann::json;

constexpr const char* kIncompleteProfileMessage =
    "The user has an incomplete profile. Request the requisite information from the user and "
    "update their profile before logging in again.";

// Any of the manager's promises, its value dropped.
template <typename T>
Promise<void> settled(const Promise<T>& promise) {
    return promise.then([](const auto&) {});
}

Promise<void> settled(const Promise<void>& promise) {
    return promise;
}

struct ArgumentCheck {
    const char* name;
    std::function<Promise<void>()> call;
    std::optional<std::string> message;  // none: the error has no user info at all
};

void PrintTo(const ArgumentCheck& check, std::ostream* out) {
    *out << check.name;
}

class ArgumentCheckTest : public AccountServiceTest,
                          public testing::WithParamInterface<ArgumentCheck> {};

TEST_P(ArgumentCheckTest, RejectsWithoutSending) {
    const auto error = awaitError(GetParam().call());

    EXPECT_EQ(error.domain, QVAccountErrorDomain);
    EXPECT_EQ(error.code, static_cast<long>(QVAccountErrorCode::InvalidArguments));
    if (GetParam().message) {
        EXPECT_EQ(error.localizedDescription(), *GetParam().message);
    } else {
        EXPECT_TRUE(error.userInfo.is_null());
    }
    EXPECT_TRUE(identity->calls().empty());
}

const char* const kLoginMessage = "Email address and password cannot be empty when logging in.";
const char* const kRegisterMessage =
    "User registration requires a non-empty user profile, email and password.";
const char* const kUpdateMessage =
    "A non-empty registration token and user profile must be provided when updating a profile.";
const char* const kLinkMessage =
    "A non-empty registration token, email address and password are required to link accounts.";

std::shared_ptr<QVUserProfile> profileWithEmail(const std::optional<std::string>& email) {
    auto profile = std::make_shared<QVUserProfile>();
    profile->email = email;
    return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ArgumentCheckTest,
    testing::Values(
        ArgumentCheck{"LoginBlankEmail",
                      [] { return settled(QVAccountDataManager::loginWithEmail(" \n", "pw")); },
                      kLoginMessage},
        ArgumentCheck{"LoginNoPassword",
                      [] {
                          return settled(
                              QVAccountDataManager::loginWithEmail("a@example.com", std::nullopt));
                      },
                      kLoginMessage},
        ArgumentCheck{"RegisterNoProfile",
                      [] {
                          return settled(
                              QVAccountDataManager::registerWithUserProfile(nullptr, "secret1"));
                      },
                      kRegisterMessage},
        ArgumentCheck{"RegisterBlankEmail",
                      [] {
                          return settled(QVAccountDataManager::registerWithUserProfile(
                              profileWithEmail("\t"), "secret1"));
                      },
                      kRegisterMessage},
        ArgumentCheck{"RegisterBlankPassword",
                      [] {
                          return settled(QVAccountDataManager::registerWithUserProfile(
                              profileWithEmail("a@example.com"), "  "));
                      },
                      kRegisterMessage},
        ArgumentCheck{
            "AvailabilityOfSpaces",
            [] { return settled(QVAccountDataManager::checkEmailAddressIsAvailable("   ")); },
            "The email address to check for availability cannot be empty."},
        ArgumentCheck{"UpdateBlankToken",
                      [] {
                          return settled(QVAccountDataManager::updateProfileWithRegistrationToken(
                              "", profileWithEmail("a@example.com")));
                      },
                      kUpdateMessage},
        ArgumentCheck{"UpdateNoProfile",
                      [] {
                          return settled(QVAccountDataManager::updateProfileWithRegistrationToken(
                              "t", nullptr));
                      },
                      kUpdateMessage},
        ArgumentCheck{
            "ResetNoEmail",
            [] { return settled(QVAccountDataManager::sendPasswordResetToEmail(std::nullopt)); },
            std::nullopt},
        ArgumentCheck{"LinkBlankToken",
                      [] {
                          return settled(QVAccountDataManager::linkAccountWithRegistrationToken(
                              " ", "a@example.com", "pw"));
                      },
                      kLinkMessage},
        ArgumentCheck{"LinkBlankEmail",
                      [] {
                          return settled(QVAccountDataManager::linkAccountWithRegistrationToken(
                              "t", std::nullopt, "pw"));
                      },
                      kLinkMessage},
        ArgumentCheck{"LinkBlankPassword",
                      [] {
                          return settled(QVAccountDataManager::linkAccountWithRegistrationToken(
                              "t", "a@example.com", ""));
                      },
                      kLinkMessage}),
    [](const auto& info) { return info.param.name; });

class QVAccountDataManagerTest : public AccountServiceTest {
  protected:
    // A registered account, signed out again.
    std::string registered(const std::string& email) {
        const std::string uid = IdentityTestServer::registerAccount(email);
        IdentityService::setSession(std::nullopt);
        return uid;
    }

    // A registration token of the pending account of `email`, which lacks a birth year.
    std::string pendingRegistrationToken(const std::string& email) {
        auto profile = completeProfile(email);
        profile->birthYear.reset();
        awaitError(QVAccountDataManager::registerWithUserProfile(profile, "secret1"));
        const auto error = awaitError(QVAccountDataManager::loginWithEmail(email, "secret1"));
        return error.userInfo.value(QVAccountErrorUserInfo::regToken, "");
    }

    static void expectAccountError(const NSError& error, QVAccountErrorCode code,
                                   const std::string& message) {
        EXPECT_EQ(error.domain, QVAccountErrorDomain);
        EXPECT_EQ(error.code, static_cast<long>(code));
        EXPECT_EQ(error.localizedDescription(), message);
    }
};

TEST_F(QVAccountDataManagerTest, SigningInByEmailKeepsTheSession) {
    registered("ada@example.com");

    const auto response = await(
        QVAccountDataManager::loginWithEmail("ada@example.com", IdentityTestServer::kPassword));

    ASSERT_TRUE(response);
    EXPECT_TRUE((*response)["UID"].is_string());
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
    EXPECT_EQ(userTokenHeader(), "");
}

TEST_F(QVAccountDataManagerTest, AWrongPasswordIsInvalidCredentials) {
    registered("ada@example.com");

    expectAccountError(
        awaitError(QVAccountDataManager::loginWithEmail("ada@example.com", "wrong horse")),
        QVAccountErrorCode::InvalidCredentials,
        "Invalid email address/password combination entered.");
}

TEST_F(QVAccountDataManagerTest, SigningInToAPendingAccountGivesItsTokenAndProfile) {
    const std::string regToken = pendingRegistrationToken("ada@example.com");

    const auto error =
        awaitError(QVAccountDataManager::loginWithEmail("ada@example.com", "secret1"));

    expectAccountError(error, QVAccountErrorCode::IncompleteAccount, kIncompleteProfileMessage);
    EXPECT_FALSE(error.userInfo[QVAccountErrorUserInfo::regToken].get<std::string>().empty());
    const auto profile = QVAccountDataManager::userProfileFromError(error);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->firstName, "Ada");
    EXPECT_EQ(profile->email, "ada@example.com");
    EXPECT_FALSE(profile->birthYear);
}

TEST_F(QVAccountDataManagerTest, OtherFailuresPassOnUnchanged) {
    NetworkReachabilityManager::sharedManager().setReachable(false);

    const auto error =
        awaitError(QVAccountDataManager::loginWithEmail("ada@example.com", "correct horse"));

    EXPECT_EQ(error.domain, NSURLErrorDomain);
    EXPECT_EQ(error.code, NSURLErrorNotConnectedToInternet);
}

TEST_F(QVAccountDataManagerTest, RegistrationSendsTheProfileWithTheFirstCallsToken) {
    const auto response = await(QVAccountDataManager::registerWithUserProfile(
        completeProfile("ada@example.com"), "secret1"));

    ASSERT_TRUE(response);
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
    ASSERT_THAT(calledMethods(), ElementsAre("accounts.initRegistration", "accounts.register"));
    const auto calls = identity->calls();
    EXPECT_EQ(json::parse(calls[0].body), json::object());
    const auto sent = json::parse(calls[1].body);
    EXPECT_EQ(sent["email"], "ada@example.com");
    EXPECT_EQ(sent["password"], "secret1");
    EXPECT_EQ(sent["finalizeRegistration"], true);
    EXPECT_EQ(sent["regSource"], "PelagoApp");
    EXPECT_EQ(sent["profile"], completeProfile("ada@example.com")->profileDictionaryValue());
    EXPECT_EQ(sent["data"], completeProfile("ada@example.com")->dataDictionaryValue());
    EXPECT_TRUE(sent["regToken"].is_string());
}

struct RegistrationRefusal {
    const char* name;
    std::function<void(QVUserProfile&)> change;
    std::string domain;
    long code;
    std::string message;  // "" for the service's own
};

void PrintTo(const RegistrationRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RegistrationRefusalTest : public QVAccountDataManagerTest,
                                public testing::WithParamInterface<RegistrationRefusal> {};

TEST_P(RegistrationRefusalTest, MapsTheServiceCode) {
    registered("taken@example.com");
    auto profile = completeProfile("ada@example.com");
    GetParam().change(*profile);

    const auto error =
        awaitError(QVAccountDataManager::registerWithUserProfile(profile, "secret1"));

    EXPECT_EQ(error.domain, GetParam().domain);
    EXPECT_EQ(error.code, GetParam().code);
    if (!GetParam().message.empty()) {
        EXPECT_EQ(error.userInfo, json({{NSError::NSLocalizedDescriptionKey, GetParam().message}}));
    }
    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RegistrationRefusalTest,
    testing::Values(
        RegistrationRefusal{"Incomplete", [](auto& p) { p.lastName.reset(); }, QVAccountErrorDomain,
                            static_cast<long>(QVAccountErrorCode::IncompleteAccount),
                            "An attempt was made to register an account with incomplete data. "
                            "Request the required data and finalise registration."},
        RegistrationRefusal{"UnderThirteen", [](auto& p) { p.birthYear = 2004; },
                            QVAccountErrorDomain, static_cast<long>(QVAccountErrorCode::UnderAge),
                            "User is under 13 years of age and cannot register."},
        RegistrationRefusal{"InvalidEmail", [](auto& p) { p.email = "ada@example"; },
                            QVAccountErrorDomain,
                            static_cast<long>(QVAccountErrorCode::InvalidEmail),
                            "The provided email address is invalid."},
        RegistrationRefusal{"EmailInUse", [](auto& p) { p.email = "taken@example.com"; },
                            IdentityErrorDomain, 400003, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(QVAccountDataManagerTest, ARegistrationWithoutATokenIsNeverSent) {
    identity->overrideAnswer("accounts.initRegistration", 200,
                             R"({"errorCode":0,"statusCode":200})");

    const auto error = awaitError(QVAccountDataManager::registerWithUserProfile(
        completeProfile("ada@example.com"), "secret1"));

    EXPECT_EQ(error.code, static_cast<long>(QVAccountErrorCode::InvalidArguments));
    EXPECT_EQ(error.localizedDescription(),
              "Registration failed to complete because the response object was nil, or the "
              "registration token was omitted.");
    EXPECT_EQ(identity->requestCount("accounts.register"), 0U);
}

TEST_F(QVAccountDataManagerTest, AvailabilityOfAnEmail) {
    registered("taken@example.com");

    const auto available = QVAccountDataManager::checkEmailAddressIsAvailable("free@example.com");
    settle(available);
    EXPECT_TRUE(available.isFulfilled());
    expectAccountError(
        awaitError(QVAccountDataManager::checkEmailAddressIsAvailable("Taken@example.com")),
        QVAccountErrorCode::EmailInUse,
        "The specified email address is in use by another account.");
}

TEST_F(QVAccountDataManagerTest, CompletingAPendingAccountSignsIn) {
    const std::string regToken = pendingRegistrationToken("ada@example.com");

    const auto response = await(QVAccountDataManager::updateProfileWithRegistrationToken(
        regToken, completeProfile("ada@example.com")));

    ASSERT_TRUE(response);
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
    const auto calls = identity->calls();
    const auto saved = json::parse(calls[calls.size() - 2].body);
    EXPECT_EQ(saved["regToken"], regToken);
    EXPECT_EQ(saved["regSource"], "PelagoApp");
    EXPECT_EQ(json::parse(calls.back().body), json({{"regToken", regToken}}));
}

TEST_F(QVAccountDataManagerTest, CompletingWithAnEmailInUseIsNotFinalised) {
    registered("taken@example.com");
    const std::string regToken = pendingRegistrationToken("ada@example.com");
    const auto before = identity->calls().size();

    expectAccountError(awaitError(QVAccountDataManager::updateProfileWithRegistrationToken(
                           regToken, completeProfile("taken@example.com"))),
                       QVAccountErrorCode::EmailInUse,
                       "The user has attempted to finalise their account using an email address "
                       "that is already in use.");
    const auto methods = calledMethods();
    EXPECT_THAT(
        std::vector<std::string>(methods.begin() + static_cast<long>(before), methods.end()),
        ElementsAre("accounts.setAccountInfo"));
}

TEST_F(QVAccountDataManagerTest, CompletingWithDetailsStillMissingGivesTheGivenTokenAndProfile) {
    const std::string regToken = pendingRegistrationToken("ada@example.com");
    // Everything the account-completion form holds, including what the service never echoes.
    auto stillIncomplete = completeProfile("ada@example.com");
    stillIncomplete->birthYear.reset();
    stillIncomplete->firstName = "Ava";
    stillIncomplete->userId = "given-uid";
    stillIncomplete->postcode = "2000";
    stillIncomplete->password = "typed secret";
    stillIncomplete->shouldValidatePassword = false;
    stillIncomplete->agreeShareInformation = true;
    stillIncomplete->photoUrl = NSURL::URLWithString("https://example.com/ava.png");

    const auto error = awaitError(
        QVAccountDataManager::updateProfileWithRegistrationToken(regToken, stillIncomplete));

    expectAccountError(error, QVAccountErrorCode::IncompleteAccount, kIncompleteProfileMessage);
    EXPECT_EQ(error.userInfo[QVAccountErrorUserInfo::regToken], regToken);
    const auto profile = QVAccountDataManager::userProfileFromError(error);
    ASSERT_EQ(profile, stillIncomplete);
    EXPECT_EQ(profile->email, "ada@example.com");
    EXPECT_EQ(profile->userId, "given-uid");
    EXPECT_EQ(profile->firstName, "Ava");
    EXPECT_EQ(profile->lastName, "Byron");
    EXPECT_EQ(profile->birthYear, std::nullopt);
    EXPECT_EQ(profile->postcode, "2000");
    EXPECT_EQ(profile->password, "typed secret");
    EXPECT_FALSE(profile->shouldValidatePassword);
    EXPECT_EQ(profile->gender, QVUserGender::Female);
    EXPECT_TRUE(profile->acceptTermsAndConditions);
    EXPECT_TRUE(profile->subscribeToNewsletter);
    EXPECT_TRUE(profile->agreeShareInformation);
    EXPECT_EQ(profile->photoUrl, NSURL::URLWithString("https://example.com/ava.png"));
}

TEST_F(QVAccountDataManagerTest, OnlyAnIncompleteAccountErrorCarriesAProfile) {
    NSError other = NSError::errorWithDomain(QVAccountErrorDomain,
                                             static_cast<long>(QVAccountErrorCode::EmailInUse));
    other.userObjects.emplace(QVAccountErrorUserInfo::userProfile,
                              NSError::UserObject(completeProfile("ada@example.com")));

    EXPECT_EQ(QVAccountDataManager::userProfileFromError(other), nullptr);
    EXPECT_EQ(QVAccountDataManager::userProfileFromError(NSError::errorWithDomain(
                  QVAccountErrorDomain, static_cast<long>(QVAccountErrorCode::IncompleteAccount))),
              nullptr);
}

TEST_F(QVAccountDataManagerTest, PasswordResets) {
    registered("ada@example.com");

    EXPECT_TRUE(await(QVAccountDataManager::sendPasswordResetToEmail("ada@example.com")));
    expectAccountError(
        awaitError(QVAccountDataManager::sendPasswordResetToEmail("bob@example.com")),
        QVAccountErrorCode::NoSuchUser, "No user exists for the specified email address.");
}

TEST_F(QVAccountDataManagerTest, SignedOutProfileRetrievalSendsNothing) {
    EXPECT_EQ(await(QVAccountDataManager::retrieveUserProfile()), nullptr);
    EXPECT_TRUE(identity->calls().empty());
}

TEST_F(QVAccountDataManagerTest, TheFacebookStepGetsItsParameters) {
    for (const auto& [version, behaviour] :
         {std::pair{"8.4.1", 3}, std::pair{"9.0", 0}, std::pair{"10.0", 0}, std::pair{"9", 3}}) {
        auto device = DeviceProfile::phone();
        device.systemVersion = version;
        DeviceProfile::install(device);
        facebookSteps.clear();

        awaitError(QVAccountDataManager::loginWithFacebook());

        ASSERT_EQ(facebookSteps.size(), 1U);
        EXPECT_EQ(facebookSteps[0].first, "facebook");
        EXPECT_EQ(facebookSteps[0].second,
                  json({{"facebookReadPermissions", "public_profile,email"},
                        {"facebookLoginBehavior", behaviour},
                        {"sessionExpiration", -2}}))
            << version;
    }
}

TEST_F(QVAccountDataManagerTest, TheFacebookStepIsPresentedOverTheKeyWindowsRootScreen) {
    awaitError(QVAccountDataManager::loginWithFacebook());
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
    auto first = std::make_shared<UIViewController>();
    window->setRootViewController(first);
    window->makeKeyAndVisible();
    awaitError(QVAccountDataManager::loginWithFacebook());
    // The root as it is when the sign-in starts.
    window->setRootViewController(std::make_shared<UIViewController>());
    awaitError(QVAccountDataManager::loginWithFacebook());

    ASSERT_EQ(facebookPresenters.size(), 3U);
    EXPECT_EQ(facebookPresenters[0], nullptr);
    EXPECT_EQ(facebookPresenters[1], first);
    EXPECT_EQ(facebookPresenters[2], window->rootViewController());
    window->setHidden(true);
    UIApplication::resetSharedApplication();
}

TEST_F(QVAccountDataManagerTest, AbandoningFacebookLogsItOut) {
    facebookOutcome = SocialProviderOutcome::cancelled();

    const auto error = awaitError(QVAccountDataManager::loginWithFacebook());

    expectAccountError(error, QVAccountErrorCode::FacebookLoginCancelled,
                       "The user abandoned the Facebook login flow.");
    EXPECT_EQ(error.userInfo.size(), 1U);
    EXPECT_EQ(SocialLoginManager::logOutCount(), 1);
}

TEST_F(QVAccountDataManagerTest, AnInvalidFacebookSessionLogsItOut) {
    facebookOutcome = SocialProviderOutcome::failed(403001);

    expectAccountError(awaitError(QVAccountDataManager::loginWithFacebook()),
                       QVAccountErrorCode::FacebookSessionInvalid,
                       "The user's Facebook session became invalid - they most likely deleted the "
                       "app from their Facebook account. Session should now be cleared.");
    EXPECT_EQ(SocialLoginManager::logOutCount(), 1);
}

TEST_F(QVAccountDataManagerTest, OtherFacebookFailuresPassOn) {
    facebookOutcome = SocialProviderOutcome::failed(500001);

    const auto error = awaitError(QVAccountDataManager::loginWithFacebook());

    EXPECT_EQ(error.domain, IdentityErrorDomain);
    EXPECT_EQ(error.code, 500001);
    EXPECT_EQ(SocialLoginManager::logOutCount(), 0);
}

TEST_F(QVAccountDataManagerTest, ANewFacebookIdentityIsIncomplete) {
    facebookOutcome = SocialProviderOutcome::granted(
        {{"providerUID", "fb-1"}, {"email", "grace@example.com"}, {"firstName", "Grace"}});

    const auto error = awaitError(QVAccountDataManager::loginWithFacebook());

    expectAccountError(error, QVAccountErrorCode::IncompleteAccount, kIncompleteProfileMessage);
    EXPECT_FALSE(error.userInfo[QVAccountErrorUserInfo::regToken].get<std::string>().empty());
    const auto profile = QVAccountDataManager::userProfileFromError(error);
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->userId);
    EXPECT_EQ(profile->firstName, "Grace");
    EXPECT_EQ(profile->lastName, "");
}

TEST_F(QVAccountDataManagerTest, AFacebookIdentityOfASiteAccountIsLinkedWithItsPassword) {
    const std::string uid = registered("grace@example.com");
    facebookOutcome = SocialProviderOutcome::granted(
        {{"providerUID", "fb-1"}, {"email", "grace@example.com"}, {"firstName", "Grace"}});

    const auto mustLink = awaitError(QVAccountDataManager::loginWithFacebook());
    expectAccountError(mustLink, QVAccountErrorCode::AccountMustBeLinked,
                       "The specified social account needs to be linked to its parent 'site' "
                       "identity.");
    EXPECT_EQ(mustLink.userInfo[QVAccountErrorUserInfo::email], "grace@example.com");
    const std::string regToken = mustLink.userInfo[QVAccountErrorUserInfo::regToken];

    expectAccountError(awaitError(QVAccountDataManager::linkAccountWithRegistrationToken(
                           regToken, "grace@example.com", "wrong horse")),
                       QVAccountErrorCode::InvalidCredentials, "Invalid password entered.");
    await(QVAccountDataManager::linkAccountWithRegistrationToken(regToken, "grace@example.com",
                                                                 IdentityTestServer::kPassword));
    IdentityService::setSession(std::nullopt);

    const auto user = await(QVAccountDataManager::loginWithFacebook());
    EXPECT_EQ(user["UID"], uid);
    EXPECT_TRUE(QVSessionState::sharedState()->isLoggedIn());
}

TEST_F(QVAccountDataManagerTest, ALinkRequestWithoutTheExistingLoginIdGivesAnEmptyEmail) {
    facebookOutcome = SocialProviderOutcome::failed(403043);

    const auto error = awaitError(QVAccountDataManager::loginWithFacebook());

    EXPECT_EQ(error.code, static_cast<long>(QVAccountErrorCode::AccountMustBeLinked));
    EXPECT_EQ(error.userInfo[QVAccountErrorUserInfo::email], "");
    EXPECT_EQ(error.userInfo[QVAccountErrorUserInfo::regToken], "");
}

TEST_F(QVAccountDataManagerTest, LoggingOutClearsTheSessionOnce) {
    await(QVAccountDataManager::registerWithUserProfile(completeProfile("ada@example.com"),
                                                        "secret1"));
    await(QVSessionState::sharedState()->retrieveUserProfile());
    ASSERT_TRUE(QVKeychainHelper::sharedUserId());

    await(QVAccountDataManager::logOut());

    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
    EXPECT_FALSE(QVSessionState::sharedState()->currentUserProfile);
    EXPECT_FALSE(QVKeychainHelper::sharedUserId());
    EXPECT_EQ(logoutNotifications, 1);
}

TEST_F(QVAccountDataManagerTest, LoggingOutOfflineStillClearsTheSession) {
    IdentityTestServer::registerAccount("ada@example.com");
    NetworkReachabilityManager::sharedManager().setReachable(false);

    const auto error = awaitError(QVAccountDataManager::logOut());

    EXPECT_EQ(error.domain, NSURLErrorDomain);
    EXPECT_EQ(error.code, NSURLErrorNotConnectedToInternet);
    EXPECT_FALSE(QVSessionState::sharedState()->isLoggedIn());
    EXPECT_EQ(logoutNotifications, 1);
}

}  // namespace
