#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/foundation/NSError.h"
#include "platform/identity/IdentityResponse.h"
#include "platform/promise/Promise.h"

inline constexpr const char* QVAccountErrorDomain = "LumoraApp.dataManagers.account.errorDomain";

enum class QVAccountErrorCode : long {
    InvalidArguments = 1000,
    AccountMustBeLinked = 1001,
    IncompleteAccount = 1002,
    InvalidCredentials = 1003,
    FacebookLoginCancelled = 1004,
    NoSuchUser = 1005,
    EmailInUse = 1006,
    UnderAge = 1007,
    InvalidEmail = 1008,
    FacebookSessionInvalid = 1009,
};

// Whether `error` is the account error `code` (the codes of other domains mean other things).
inline bool isAccountError(const NSError& error, QVAccountErrorCode code) {
    return error.domain == QVAccountErrorDomain && error.code == static_cast<long>(code);
}

// User-info keys of QVAccountErrorDomain errors: the registration token and existing e-mail of
// 1001, the registration token and the profile of 1002. The profile is an object entry (read it
// with userProfileFromError): finalising a registration hands back the very profile it was
// given. A value the service did not give is "".
namespace QVAccountErrorUserInfo {
inline constexpr const char* regToken = "regToken";
inline constexpr const char* email = "email";
inline constexpr const char* userProfile = "userProfile";
}  // namespace QVAccountErrorUserInfo

// The identity service's operations for the sign-in, settings and launch screens. Each checks
// its arguments (rejecting with 1000 and sending nothing when one is blank), sends one or two
// named calls and turns the service's codes that the screens react to into QVAccountErrorDomain
// errors; any other error passes on unchanged. Promises settle on the main run loop.
class QVAccountDataManager {
  public:
    // Social sign-in with the provider "facebook"; fulfils with the library's user object.
    static Promise<nlohmann::json> loginWithFacebook();
    static Promise<std::shared_ptr<IdentityResponse>> loginWithEmail(
        const std::optional<std::string>& email, const std::optional<std::string>& password);
    // A registration token, then the registration; fulfils with the registration's response.
    static Promise<std::shared_ptr<IdentityResponse>> registerWithUserProfile(
        const std::shared_ptr<QVUserProfile>& profile, const std::optional<std::string>& password);
    // Fulfils when no account has the e-mail; 1006 when one has.
    static Promise<void> checkEmailAddressIsAvailable(const std::optional<std::string>& email);
    // Saves the profile to the pending account, then finalises its registration; fulfils with
    // the finalisation's response.
    static Promise<std::shared_ptr<IdentityResponse>> updateProfileWithRegistrationToken(
        const std::optional<std::string>& regToken, const std::shared_ptr<QVUserProfile>& profile);
    static Promise<std::shared_ptr<IdentityResponse>> sendPasswordResetToEmail(
        const std::optional<std::string>& email);
    static Promise<std::shared_ptr<IdentityResponse>> linkAccountWithRegistrationToken(
        const std::optional<std::string>& regToken, const std::optional<std::string>& email,
        const std::optional<std::string>& password);
    // The signed-in account's profile; null, without a call, when no one is signed in.
    static Promise<std::shared_ptr<QVUserProfile>> retrieveUserProfile();
    // The library's logout, then the session state's clearing, whatever the logout's result;
    // settles as the logout did.
    static Promise<std::shared_ptr<IdentityResponse>> logOut();

    // The profile carried by a 1002 error; null for any other error.
    static std::shared_ptr<QVUserProfile> userProfileFromError(const NSError& error);
};
