#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/identity/IdentitySessionDelegate.h"
#include "platform/promise/Promise.h"

// Posted, with no object, once the signed-in user's data has been cleared.
inline constexpr const char* kQVSessionStateUserDidLogout = "kQVSessionStateUserDidLogout";
// The key of the audience segments in the people profile.
inline constexpr const char* kQVPushNotificationSegmentKey = "segment";

// The one session object: whether a user is signed in, the signed-in user's profile (memory
// only), and what follows each change of session: the content client's headers and the shared
// keychain item, the product-analytics people profile, and on logout the clearing of everything
// that belongs to the user. The identity library's session delegate. Main run loop only.
class QVSessionState : public IdentitySessionDelegate,
                       public std::enable_shared_from_this<QVSessionState> {
  public:
    static std::shared_ptr<QVSessionState> sharedState();
    // Drops the shared instance (between tests).
    static void resetSharedInstance();

    // The identity library keeps a session and it is valid.
    bool isLoggedIn() const;
    // The user id of the profile kept in memory; no value without one.
    std::optional<std::string> currentUid() const;

    // Null until a profile is retrieved, and after a logout.
    std::shared_ptr<QVUserProfile> currentUserProfile;

    // Retrieves the signed-in profile (null when signed out) and keeps it; the headers follow.
    // An unauthorised session (403005) is cleared before the failure passes on.
    Promise<std::shared_ptr<QVUserProfile>> retrieveUserProfile();
    // Drops the library's session, then clears the user's data as a logout does.
    void clearSession();

    void userDidLogin(const nlohmann::json& user) override;
    void userDidLogout() override;
    void userInfoDidChange(const nlohmann::json& user) override;

    // Writes the signed-in user to the people profile; nothing without a user id.
    void updatePushNotificationDetails();
    // Writes empty values to the people profile.
    void clearPushNotificationDetails();
    // Sets `data` (a dictionary) on the people profile.
    void setAdditionalPushNotificationServiceData(const nlohmann::json& data);

  private:
    void _writePeopleProfile(const std::shared_ptr<QVUserProfile>& profile,
                             const std::optional<std::string>& uid);

    // A logout reported by both the library and clearSession clears once: nothing signed in
    // since the last clearing means nothing to clear.
    bool clearedSinceSignIn_ = false;
};
