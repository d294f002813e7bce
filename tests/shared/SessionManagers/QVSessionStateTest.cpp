/*
 * Tests of the shared session state on top of AccountServiceTest's identity server. They cover
 * sign-in detection and profile retrieval, and how the userToken header and keychain user id
 * follow the kept profile. They also cover how sessions are cleared and the logout notification
 * sent, and what reaches the product-analytics people profile. Tests register accounts on the
 * identity server and drive the state's promises with await. Results are read back from the
 * header, the keychain, the recorded analytics events and the fixture's logout counter.
 */
#include "shared/SessionManagers/QVSessionState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/DataManagers/QVSearchHistoryDataManager.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVKeychainHelper.h"
#include "tests/shared/SessionManagers/AccountServiceTest.h"

using testing::ElementsAre;

namespace {

using json = nlohmann::json;

// Fields are optional because updateSearchHistoryForShow is called with this type.
struct Show {
    std::optional<std::string> showId;
    std::optional<std::string> name;
};

class QVSessionStateTest : public AccountServiceTest {
  protected:
    static std::shared_ptr<QVSessionState> state() { return QVSessionState::sharedState(); }

    // Signs in and keeps the profile; answers the user id.
    std::string signInWithProfile(const std::string& email = "ada@example.com") {
        // registerAccount leaves the identity library with a session; the retrieval then keeps the
        // profile and sets the header and keychain item.
        const std::string uid = IdentityTestServer::registerAccount(email);
        await(state()->retrieveUserProfile());
        return uid;
    }

    // The people profile's last values.
    static json lastPeopleProfile() {
        // The properties of the newest peopleSet event, or a null json when none was recorded.
        const auto sets = analyticsEvents("peopleSet");
        return sets.empty() ? json() : sets.back()["properties"];
    }
};

TEST_F(QVSessionStateTest, IsSignedInWhileTheLibraryHasAValidSession) {
    EXPECT_FALSE(state()->isLoggedIn());

    IdentityTestServer::registerAccount("ada@example.com");
    EXPECT_TRUE(state()->isLoggedIn());

    IdentityService::setSession(std::nullopt);
    EXPECT_FALSE(state()->isLoggedIn());
}

TEST_F(QVSessionStateTest, ARetrievedProfileSetsTheUserTokenAndKeychainItem) {
    const std::string uid = IdentityTestServer::registerAccount("ada@example.com");
    // Registration alone leaves the header empty; only the retrieval below sets it to the uid.
    EXPECT_EQ(userTokenHeader(), "");

    const auto profile = await(state()->retrieveUserProfile());

    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userId, uid);
    EXPECT_EQ(profile->firstName, "Ada");
    EXPECT_EQ(state()->currentUserProfile, profile);
    EXPECT_EQ(state()->currentUid(), uid);
    EXPECT_EQ(userTokenHeader(), uid);
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), uid);
}

TEST_F(QVSessionStateTest, RetrievingWhileSignedOutForgetsTheProfileAndSendsNothing) {
    state()->currentUserProfile = completeProfile("stale@example.com");
    state()->currentUserProfile->userId = "stale";

    // With no session the retrieval resolves to null, drops the stale profile and never calls the
    // identity server.
    EXPECT_EQ(await(state()->retrieveUserProfile()), nullptr);

    EXPECT_EQ(state()->currentUserProfile, nullptr);
    EXPECT_EQ(userTokenHeader(), "");
    EXPECT_TRUE(identity->calls().empty());
}

TEST_F(QVSessionStateTest, AnUnauthorisedSessionIsClearedBeforeTheCallerSeesIt) {
    const std::string uid = signInWithProfile();
    // Revoking the sessions server-side makes the next retrieval fail with 403005. The catchError
    // handler records the logout count at rejection, showing the clearing and the notification
    // finished before the caller's handler ran.
    identity->api().revokeSessions(uid);
    int notificationsWhenRejected = -1;

    const auto retrieved = state()->retrieveUserProfile().catchError(
        [&](const NSError&) { notificationsWhenRejected = logoutNotifications; });
    const auto error = awaitError(retrieved);

    EXPECT_EQ(error.code, 403005);
    EXPECT_EQ(notificationsWhenRejected, 1);
    EXPECT_FALSE(state()->isLoggedIn());
    EXPECT_FALSE(state()->currentUserProfile);
    EXPECT_FALSE(QVKeychainHelper::sharedUserId());
}

TEST_F(QVSessionStateTest, OtherRetrievalFailuresKeepTheSession) {
    signInWithProfile();
    // The offline failure keeps the raw not-connected code rather than a mapped one, and it
    // neither clears the session nor notifies.
    NetworkReachabilityManager::sharedManager().setReachable(false);

    const auto error = awaitError(state()->retrieveUserProfile());

    EXPECT_EQ(error.code, NSURLErrorNotConnectedToInternet);
    EXPECT_TRUE(state()->isLoggedIn());
    EXPECT_TRUE(state()->currentUserProfile);
    EXPECT_EQ(logoutNotifications, 0);
}

TEST_F(QVSessionStateTest, TheLogoutNotificationComesOnceEverythingOfTheUserIsCleared) {
    signInWithProfile();
    ASSERT_TRUE(QVSearchHistoryDataManager::updateSearchHistoryForShow(Show{"show-1", "One"}));
    // The hook runs inside the notification, so each check sees the state as observers receive it:
    // profile, header, keychain, emptied people profile and search history all cleared.
    onLogoutNotification = [&] {
        EXPECT_FALSE(state()->currentUserProfile);
        EXPECT_EQ(userTokenHeader(), "");
        EXPECT_FALSE(QVKeychainHelper::sharedUserId());
        EXPECT_EQ(lastPeopleProfile(),
                  json({{"$email", ""}, {"$first_name", ""}, {"$last_name", ""}, {"user_id", ""}}));
        EXPECT_TRUE(QVSearchHistoryDataManager::allSearchHistory().value().empty());
    };

    state()->clearSession();

    EXPECT_EQ(logoutNotifications, 1);
    EXPECT_FALSE(IdentityService::session());
}

TEST_F(QVSessionStateTest, AFirstLaunchClearingWithNobodySignedInStillNotifies) {
    // Even with nobody signed in, clearing still posts the notification once.
    state()->clearSession();

    EXPECT_EQ(logoutNotifications, 1);
}

TEST_F(QVSessionStateTest, ALogoutReportedTwiceClearsOnce) {
    signInWithProfile();

    // userDidLogout followed by clearSession notifies once. After a fresh sign-in, the next clear
    // notifies again.
    state()->userDidLogout();
    state()->clearSession();
    EXPECT_EQ(logoutNotifications, 1);

    signInWithProfile("bob@example.com");
    state()->clearSession();
    EXPECT_EQ(logoutNotifications, 2);
}

TEST_F(QVSessionStateTest, SignInAndAccountChangesRefreshTheHeaders) {
    const std::string uid = signInWithProfile();
    // The profile's userId is changed locally. Any identity call that reports an account change or
    // a login then refreshes the header and keychain from the kept profile, not from the server's
    // uid.
    state()->currentUserProfile->userId = "changed-locally";

    IdentityTestServer::call("accounts.setAccountInfo", {{"profile", {{"firstName", "Ava"}}}});
    EXPECT_EQ(userTokenHeader(), "changed-locally");
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), "changed-locally");

    state()->currentUserProfile->userId = uid;
    IdentityTestServer::call("accounts.login", {{"loginID", "ada@example.com"},
                                                {"password", IdentityTestServer::kPassword}});
    EXPECT_EQ(userTokenHeader(), uid);
}

TEST_F(QVSessionStateTest, PushDetailsWriteTheSignedInUser) {
    const std::string uid = signInWithProfile();

    state()->updatePushNotificationDetails();

    const auto identifies = analyticsEvents("identify");
    ASSERT_FALSE(identifies.empty());
    EXPECT_EQ(identifies.back()["distinctId"], ProductAnalytics::sharedInstance()->distinctId());
    EXPECT_EQ(lastPeopleProfile(), json({{"$email", "ada@example.com"},
                                         {"$first_name", "Ada"},
                                         {"$last_name", "Byron"},
                                         {"user_id", uid}}));
}

// This profile has no userId, so nothing reaches the people profile.
TEST_F(QVSessionStateTest, PushDetailsNeedAUserId) {
    auto profile = completeProfile("ada@example.com");
    state()->currentUserProfile = profile;

    state()->updatePushNotificationDetails();

    EXPECT_TRUE(analyticsEvents("peopleSet").empty());
}

TEST_F(QVSessionStateTest, ClearedPushDetailsAreEmptyStrings) {
    state()->clearPushNotificationDetails();

    EXPECT_EQ(lastPeopleProfile(),
              json({{"$email", ""}, {"$first_name", ""}, {"$last_name", ""}, {"user_id", ""}}));
}

TEST_F(QVSessionStateTest, AdditionalDataGoesOnThePeopleProfile) {
    state()->setAdditionalPushNotificationServiceData(
        {{kQVPushNotificationSegmentKey, json::array({"s1", "s2"})}});

    const auto recorded = ProductAnalytics::sharedInstance()->recorded();
    ASSERT_GE(recorded.size(), 2U);
    // The additional data records an identify just before the peopleSet, so the identify is second
    // to last.
    EXPECT_EQ(recorded[recorded.size() - 2]["type"], "identify");
    EXPECT_EQ(lastPeopleProfile(), json({{"segment", {"s1", "s2"}}}));
}

TEST_F(QVSessionStateTest, HandlersHoldTheStateWeakly) {
    IdentityTestServer::registerAccount("ada@example.com");
    const auto retrieved = state()->retrieveUserProfile();
    // The shared instance is replaced while the retrieval is pending. The retrieval still fulfils,
    // but the new instance never gets its profile.
    QVSessionState::resetSharedInstance();

    EXPECT_TRUE(await(retrieved));
    EXPECT_FALSE(state()->currentUserProfile);
}

}  // namespace
