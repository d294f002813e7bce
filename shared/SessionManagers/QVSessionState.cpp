/*
 * Implements the session object as a shared instance that follows the identity library's session
 * and the user's profile and passes each change on. Login, user-info changes, profile retrieval
 * and logout all end in QVContentSessionManager::updateUserToken, which reads isLoggedIn and
 * currentUid back from here. That is why the profile is set or cleared before each of those calls.
 * Logout, reached directly or through clearSession, clears the content cache, the people profile
 * and the search history, then posts kQVSessionStateUserDidLogout.
 */
#include "shared/SessionManagers/QVSessionState.h"

#include "app/DataManagers/QVSearchHistoryDataManager.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Weakly.h"
#include "platform/identity/IdentityService.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/SessionManagers/QVContentSessionManager.h"

namespace {

// The failure code of retrieveUserProfile that clears the session; other codes leave it.
constexpr long kUnauthorisedSessionCode = 403005;

}  // namespace

std::shared_ptr<QVSessionState> QVSessionState::sharedState() {
    return SharedInstance<QVSessionState>::get();
}

void QVSessionState::resetSharedInstance() {
    SharedInstance<QVSessionState>::reset();
}

bool QVSessionState::isLoggedIn() const {
    return IdentityService::isSessionValid();
}

std::optional<std::string> QVSessionState::currentUid() const {
    return currentUserProfile ? currentUserProfile->userId : std::nullopt;
}

// Self is captured weakly: if the state is gone when the profile arrives, the first lambda passes
// the profile through without storing it. A non-null profile re-arms the logout clearing.
Promise<std::shared_ptr<QVUserProfile>> QVSessionState::retrieveUserProfile() {
    const auto self = shared_from_this();
    return QVAccountDataManager::retrieveUserProfile()
        .then(weaklyOr(
            self, [](const std::shared_ptr<QVUserProfile>& profile) { return profile; },
            [](QVSessionState& state, const std::shared_ptr<QVUserProfile>& profile) {
                // Stored before updateUserToken so the userToken header and the keychain item use
                // the new id.
                state.currentUserProfile = profile;
                if (profile) {
                    state.clearedSinceSignIn_ = false;
                }
                QVContentSessionManager::updateUserToken();
                return profile;
            }))
        .catchError(weakly(self, [](QVSessionState& state, const NSError& error) {
            if (error.code == kUnauthorisedSessionCode) {
                state.clearSession();
            }
        }));
}

// Drops the library's session first, so isLoggedIn is already false when userDidLogout calls
// updateUserToken, and the keychain item is cleared.
void QVSessionState::clearSession() {
    IdentityService::setSession(std::nullopt);
    userDidLogout();
}

void QVSessionState::userDidLogin(const nlohmann::json&) {
    clearedSinceSignIn_ = false;
    QVContentSessionManager::updateUserToken();
}

void QVSessionState::userInfoDidChange(const nlohmann::json&) {
    QVContentSessionManager::updateUserToken();
}

// Clearing runs only once per sign-in: clearSession followed by the library's own logout callback
// clears once. The profile is dropped before updateUserToken so the header becomes empty.
void QVSessionState::userDidLogout() {
    if (clearedSinceSignIn_) {
        return;
    }
    clearedSinceSignIn_ = true;
    currentUserProfile = nullptr;
    QVContentSessionManager::updateUserToken();
    QVContentDataManager::clearCache();
    clearPushNotificationDetails();
    QVSearchHistoryDataManager::clearSearchHistory();
    NSNotificationCenter::defaultCenter().postNotificationName(kQVSessionStateUserDidLogout);
}

void QVSessionState::updatePushNotificationDetails() {
    if (const auto uid = currentUid()) {
        _writePeopleProfile(currentUserProfile, uid);
    }
}

void QVSessionState::clearPushNotificationDetails() {
    _writePeopleProfile(nullptr, std::nullopt);
}

void QVSessionState::setAdditionalPushNotificationServiceData(const nlohmann::json& data) {
    auto analytics = ProductAnalytics::sharedInstance();
    analytics->identify(analytics->distinctId());
    analytics->people().set(data);
}

// valueOf reads an optional string field through a member pointer and gives "" for a null profile
// or an unset field. Clearing therefore writes the same four keys with empty values rather than
// removing them.
void QVSessionState::_writePeopleProfile(const std::shared_ptr<QVUserProfile>& profile,
                                         const std::optional<std::string>& uid) {
    const auto valueOf = [&](const std::optional<std::string> QVUserProfile::*field) {
        return profile ? (*profile.*field).value_or("") : "";
    };
    auto analytics = ProductAnalytics::sharedInstance();
    analytics->identify(analytics->distinctId());
    analytics->people().set({{"$email", valueOf(&QVUserProfile::email)},
                             {"$first_name", valueOf(&QVUserProfile::firstName)},
                             {"$last_name", valueOf(&QVUserProfile::lastName)},
                             {"user_id", uid.value_or("")}});
}
