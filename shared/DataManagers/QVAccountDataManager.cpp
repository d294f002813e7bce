/*
 * Wraps the identity library's named calls behind promise-returning static methods for sign-in,
 * registration, profile completion, password reset, account linking and logout. Most methods check
 * their arguments first and reject at once with 1000, sending nothing. Otherwise they go through
 * send, which turns the library's callback into a promise. mapErrors then swaps the few service
 * codes the screens react to for QVAccountErrorDomain errors and passes every other error through
 * unchanged. A registration either chains initRegistration into register, or for a pending account
 * chains setAccountInfo into finalizeRegistration. Either way the second call runs only if the
 * first succeeds.
 */
#include "shared/DataManagers/QVAccountDataManager.h"

#include <cctype>
#include <string_view>

#include "platform/foundation/UIDevice.h"
#include "platform/identity/IdentityError.h"
#include "platform/identity/IdentityRequest.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/SocialLoginManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shared/Categories/NSError+QVErrorMessaging.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/SessionManagers/QVSessionState.h"

using nlohmann::json;
using ResponsePromise = Promise<std::shared_ptr<IdentityResponse>>;

namespace {

// Sent as regSource both by registerWithUserProfile and by updateProfileWithRegistrationToken.
constexpr const char* kRegSource = "PelagoApp";
constexpr const char* kFacebookProvider = "facebook";

constexpr const char* kIncompleteProfileMessage =
    "The user has an incomplete profile. Request the requisite information from the user and "
    "update their profile before logging in again.";

// The identity library's error codes, in IdentityErrorDomain, that this file turns into account
// errors.
enum class ServiceCode : long {
    SocialLoginCancelled = 200001,
    PendingRegistration = 206001,
    InvalidEmail = 400006,
    SocialSessionInvalid = 403001,
    InvalidLoginIdOrPassword = 403042,
    LoginIdInUse = 403043,
    UnderAge = 403044,
    NoUserForLoginId = 403047,
};

// The message is optional: sendPasswordResetToEmail passes none. userInfo defaults to JSON null
// when the caller has no keys to add.
NSError accountError(QVAccountErrorCode code, const std::optional<std::string>& message,
                     const json& userInfo = nullptr) {
    return errorWithDomain(QVAccountErrorDomain, static_cast<long>(code), userInfo, message);
}

NSError invalidArguments(const char* message) {
    return accountError(QVAccountErrorCode::InvalidArguments, message);
}

// Checking the domain too stops an error of another domain that happens to carry the same number
// from being mapped.
bool isServiceError(const NSError& error, ServiceCode code) {
    return error.domain == IdentityErrorDomain && error.code == static_cast<long>(code);
}

// The error's user-info text under `key`; "" when the service gave none.
std::string userInfoText(const NSError& error, const char* key) {
    // A userInfo that is not an object, such as the null default, is treated as having no key. A
    // missing key or a non-string value gives "".
    const auto found = error.userInfo.is_object() ? error.userInfo.find(key) : error.userInfo.end();
    return found != error.userInfo.end() && found->is_string() ? found->get<std::string>() : "";
}

// The 1002 error: the registration token, and the profile handed back as an object so that
// nothing the viewer typed is lost on the way.
NSError incompleteAccountError(const std::string& regToken,
                               const std::shared_ptr<QVUserProfile>& profile) {
    // The token is stored even when it is "", so the key is always present in a 1002 error built
    // here.
    NSError error = accountError(QVAccountErrorCode::IncompleteAccount, kIncompleteProfileMessage,
                                 {{QVAccountErrorUserInfo::regToken, regToken}});
    // With a null profile no object entry is added, so nothing is there for userProfileFromError
    // to read.
    if (profile) {
        error.userObjects.emplace(QVAccountErrorUserInfo::userProfile,
                                  NSError::UserObject(profile));
    }
    return error;
}

// Sends the named call; rejects with the library's error.
ResponsePromise send(const std::string& method, json parameters = json::object()) {
    // The resolver is captured by copy, so it outlives this call until the library's handler runs.
    // When the handler gets both an error and a response, the error wins.
    auto [promise, resolver] = ResponsePromise::pending();
    IdentityRequest::requestForMethod(method, std::move(parameters))
        .sendWithResponseHandler(
            [resolver = resolver](const std::shared_ptr<IdentityResponse>& response,
                                  const std::optional<NSError>& error) {
                if (error) {
                    resolver.reject(*error);
                } else {
                    resolver.fulfill(response);
                }
            });
    return promise;
}

// `send`'s promise with the error turned by `map` (which answers the error unchanged when it
// maps nothing).
template <typename T, typename Map>
Promise<T> mapErrors(const Promise<T>& promise, Map map) {
    // Returning a rejected promise from recover keeps the chain rejected, now with the mapped
    // error. Fulfilled results pass through untouched.
    return promise.recover(
        [map](const NSError& error) { return Promise<T>::rejected(map(error)); });
}

// Maps the errors of accounts.register only; any code not listed here is returned as it came.
NSError registrationError(const NSError& error) {
    if (isServiceError(error, ServiceCode::PendingRegistration)) {
        return accountError(QVAccountErrorCode::IncompleteAccount,
                            "An attempt was made to register an account with incomplete data. "
                            "Request the required data and finalise registration.");
    }
    if (isServiceError(error, ServiceCode::UnderAge)) {
        return accountError(QVAccountErrorCode::UnderAge,
                            "User is under 13 years of age and cannot register.");
    }
    if (isServiceError(error, ServiceCode::InvalidEmail)) {
        return accountError(QVAccountErrorCode::InvalidEmail,
                            "The provided email address is invalid.");
    }
    return error;
}

// Compares version texts the way people read them: runs of digits as numbers ("10.0" > "9.0").
int compareNumerically(std::string_view left, std::string_view right) {
    // i and j move separately because digit runs of different lengths are consumed whole. For
    // example, "10.0" against "9.0" reads the runs "10" and "9" and returns 1 on their lengths.
    std::size_t i = 0;
    std::size_t j = 0;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::size_t leftStart = i;
            const std::size_t rightStart = j;
            while (i < left.size() && isDigit(left[i])) {
                ++i;
            }
            while (j < right.size() && isDigit(right[j])) {
                ++j;
            }
            auto leftDigits = left.substr(leftStart, i - leftStart);
            auto rightDigits = right.substr(rightStart, j - rightStart);
            // Leading zeros are stripped, so "09" and "9" compare equal and the scan goes on. An
            // all-zero run gets npos from find_first_not_of; capping it at the size turns "000"
            // into "", which equals the "" made from "0".
            leftDigits.remove_prefix(
                std::min(leftDigits.find_first_not_of('0'), leftDigits.size()));
            rightDigits.remove_prefix(
                std::min(rightDigits.find_first_not_of('0'), rightDigits.size()));
            // Once leading zeros are gone, a longer run of digits is the larger number. Only runs
            // of equal length need the character-by-character compare.
            if (leftDigits.size() != rightDigits.size()) {
                return leftDigits.size() < rightDigits.size() ? -1 : 1;
            }
            if (const int order = leftDigits.compare(rightDigits); order != 0) {
                return order < 0 ? -1 : 1;
            }
        } else {
            // This branch also handles a digit facing a non-digit, comparing the two by character
            // value.
            if (left[i] != right[j]) {
                return left[i] < right[j] ? -1 : 1;
            }
            ++i;
            ++j;
        }
    }
    // When one text is a prefix of the other, the longer one sorts after it: "9.0.1" against "9.0"
    // gives 1, and "9.0" against "9.0.1" gives -1.
    if (i < left.size()) {
        return 1;
    }
    return j < right.size() ? -1 : 0;
}

}  // namespace

Promise<json> QVAccountDataManager::loginWithFacebook() {
    // For example, a systemVersion of "8.4" compares below "9.0", so beforeNine is true and the
    // login behaviour sent is 3 instead of 0.
    const bool beforeNine =
        compareNumerically(UIDevice::currentDevice()->systemVersion(), "9.0") < 0;
    const json parameters = {{"facebookReadPermissions", "public_profile,email"},
                             {"facebookLoginBehavior", beforeNine ? 3 : 0},
                             {"sessionExpiration", -2}};
    auto [promise, resolver] = Promise<json>::pending();
    // The provider's pages are presented over the key window's root screen as it is now.
    const auto keyWindow = UIApplication::sharedApplication().keyWindow();
    IdentityService::loginToProvider(
        kFacebookProvider, parameters, keyWindow ? keyWindow->rootViewController() : nullptr,
        [resolver = resolver](const json& user, const std::optional<NSError>& error) {
            // Only the listed service codes are mapped. Any other library error reaches the caller
            // unchanged.
            if (!error) {
                resolver.fulfill(user);
            } else if (isServiceError(*error, ServiceCode::SocialLoginCancelled)) {
                // The provider's session is logged out before rejecting, so a cancelled attempt
                // leaves no half-open social session behind.
                SocialLoginManager().logOut();
                resolver.reject(accountError(QVAccountErrorCode::FacebookLoginCancelled,
                                             "The user abandoned the Facebook login flow."));
            } else if (isServiceError(*error, ServiceCode::LoginIdInUse)) {
                // The service's existingLoginID is handed back under the email key, next to the
                // token needed by linkAccountWithRegistrationToken. Either value is "" when the
                // error lacks it.
                resolver.reject(accountError(
                    QVAccountErrorCode::AccountMustBeLinked,
                    "The specified social account needs to be linked to its parent 'site' "
                    "identity.",
                    {{QVAccountErrorUserInfo::regToken, userInfoText(*error, "regToken")},
                     {QVAccountErrorUserInfo::email, userInfoText(*error, "existingLoginID")}}));
            } else if (isServiceError(*error, ServiceCode::PendingRegistration)) {
                // The profile is built from the user object the library passed to the handler, so
                // what it already holds comes back in the 1002 error.
                resolver.reject(
                    incompleteAccountError(userInfoText(*error, "regToken"),
                                           QVUserProfile::userProfileFromGigyaObject(user)));
            } else if (isServiceError(*error, ServiceCode::SocialSessionInvalid)) {
                SocialLoginManager().logOut();
                resolver.reject(accountError(
                    QVAccountErrorCode::FacebookSessionInvalid,
                    "The user's Facebook session became invalid - they most likely deleted the "
                    "app from their Facebook account. Session should now be cleared."));
            } else {
                resolver.reject(*error);
            }
        });
    return promise;
}

ResponsePromise QVAccountDataManager::loginWithEmail(const std::optional<std::string>& email,
                                                     const std::optional<std::string>& password) {
    // Both a missing value and an empty string fail this check, and the call is never sent.
    if (!isNotNullOrEmpty(email) || !isNotNullOrEmpty(password)) {
        return ResponsePromise::rejected(
            invalidArguments("Email address and password cannot be empty when logging in."));
    }
    return mapErrors(send("accounts.login", {{"loginID", *email}, {"password", *password}}),
                     [](const NSError& error) {
                         if (isServiceError(error, ServiceCode::InvalidLoginIdOrPassword)) {
                             return accountError(
                                 QVAccountErrorCode::InvalidCredentials,
                                 "Invalid email address/password combination entered.");
                         }
                         if (isServiceError(error, ServiceCode::PendingRegistration)) {
                             // The profile here comes from the error's own "profile" entry.
                             // Without that entry, the 1002 error carries only the token.
                             const auto profile = error.userInfo.find("profile");
                             return incompleteAccountError(
                                 userInfoText(error, "regToken"),
                                 profile != error.userInfo.end()
                                     ? QVUserProfile::userProfileFromDictionary(*profile)
                                     : nullptr);
                         }
                         return error;
                     });
}

ResponsePromise QVAccountDataManager::registerWithUserProfile(
    const std::shared_ptr<QVUserProfile>& profile, const std::optional<std::string>& password) {
    if (!profile || !isNotNullOrEmpty(profile->email) || !isNotNullOrEmpty(password)) {
        return ResponsePromise::rejected(invalidArguments(
            "User registration requires a non-empty user profile, email and password."));
    }
    // The request body is built up front and captured by value, so the continuation does not
    // depend on profile or password after this method returns.
    json registration = {{"email", *profile->email},
                         {"password", *password},
                         {"finalizeRegistration", true},
                         {"profile", profile->profileDictionaryValue()},
                         {"data", profile->dataDictionaryValue()},
                         {"regSource", kRegSource}};
    // The first call takes no parameters and only hands out a registration token. Its errors are
    // not mapped.
    return send("accounts.initRegistration")
        .then([registration](const std::shared_ptr<IdentityResponse>& response) {
            // A null response or a missing or empty token rejects with 1000, and accounts.register
            // is never sent.
            const auto regToken = response ? response->stringForKey("regToken") : std::nullopt;
            if (!isNotNullOrEmpty(regToken)) {
                return ResponsePromise::rejected(
                    invalidArguments("Registration failed to complete because the response "
                                     "object was nil, or the registration token was omitted."));
            }
            // The captured registration is const inside the lambda, so the token is added to a
            // copy.
            json parameters = registration;
            parameters["regToken"] = *regToken;
            return mapErrors(send("accounts.register", parameters), registrationError);
        });
}

Promise<void> QVAccountDataManager::checkEmailAddressIsAvailable(
    const std::optional<std::string>& email) {
    if (!isNotNullOrEmpty(email)) {
        return Promise<void>::rejected(
            invalidArguments("The email address to check for availability cannot be empty."));
    }
    return send("accounts.isAvailableLoginID", {{"loginID", *email}})
        .then([](const std::shared_ptr<IdentityResponse>& response) {
            // The flag may arrive as a boolean or as a number, where any non-zero value means
            // available. A missing or other value counts as in use and rejects with 1006.
            const json& available = (*response)["isAvailable"];
            const bool isAvailable = available.is_boolean()  ? available.get<bool>()
                                     : available.is_number() ? available.get<long>() != 0
                                                             : false;
            return isAvailable ? Promise<void>::fulfilled()
                               : Promise<void>::rejected(accountError(
                                     QVAccountErrorCode::EmailInUse,
                                     "The specified email address is in use by another account."));
        });
}

ResponsePromise QVAccountDataManager::updateProfileWithRegistrationToken(
    const std::optional<std::string>& regToken, const std::shared_ptr<QVUserProfile>& profile) {
    if (!isNotNullOrEmpty(regToken) || !profile) {
        return ResponsePromise::rejected(
            invalidArguments("A non-empty registration token and user profile must be provided "
                             "when updating a profile."));
    }
    // The token is copied into a plain string so both continuations own it after the caller's
    // optional is gone.
    const std::string token = *regToken;
    auto updated =
        mapErrors(send("accounts.setAccountInfo", {{"regToken", token},
                                                   {"profile", profile->profileDictionaryValue()},
                                                   {"data", profile->dataDictionaryValue()},
                                                   {"regSource", kRegSource}}),
                  [](const NSError& error) {
                      // Here LoginIdInUse means the e-mail in the profile belongs to another
                      // account, so it becomes 1006 and not 1001 as in loginWithFacebook.
                      if (isServiceError(error, ServiceCode::LoginIdInUse)) {
                          return accountError(QVAccountErrorCode::EmailInUse,
                                              "The user has attempted to finalise their "
                                              "account using an email address that is "
                                              "already in use.");
                      }
                      return error;
                  });
    // Finalisation is sent only after setAccountInfo fulfils. A failed update rejects the whole
    // chain without sending it.
    return updated.then([token, profile](const std::shared_ptr<IdentityResponse>&) {
        return mapErrors(send("accounts.finalizeRegistration", {{"regToken", token}}),
                         [token, profile](const NSError& error) {
                             // The rebuilt 1002 error carries the same token and the same profile
                             // object the caller passed in, so the screen can ask for the missing
                             // data and retry.
                             return isServiceError(error, ServiceCode::PendingRegistration)
                                        ? incompleteAccountError(token, profile)
                                        : error;
                         });
    });
}

ResponsePromise QVAccountDataManager::sendPasswordResetToEmail(
    const std::optional<std::string>& email) {
    if (!isNotNullOrEmpty(email)) {
        // Unlike the other argument checks, this 1000 error carries no message.
        return ResponsePromise::rejected(
            accountError(QVAccountErrorCode::InvalidArguments, std::nullopt));
    }
    return mapErrors(send("accounts.resetPassword", {{"loginID", *email}}),
                     [](const NSError& error) {
                         if (isServiceError(error, ServiceCode::NoUserForLoginId)) {
                             return accountError(QVAccountErrorCode::NoSuchUser,
                                                 "No user exists for the specified email address.");
                         }
                         return error;
                     });
}

ResponsePromise QVAccountDataManager::linkAccountWithRegistrationToken(
    const std::optional<std::string>& regToken, const std::optional<std::string>& email,
    const std::optional<std::string>& password) {
    if (!isNotNullOrEmpty(regToken) || !isNotNullOrEmpty(email) || !isNotNullOrEmpty(password)) {
        return ResponsePromise::rejected(
            invalidArguments("A non-empty registration token, email address and password are "
                             "required to link accounts."));
    }
    return mapErrors(send("accounts.linkAccounts",
                          {{"regToken", *regToken}, {"loginID", *email}, {"password", *password}}),
                     [](const NSError& error) {
                         // The same service code as in loginWithEmail, but the message names only
                         // the password because the e-mail comes from the earlier error.
                         if (isServiceError(error, ServiceCode::InvalidLoginIdOrPassword)) {
                             return accountError(QVAccountErrorCode::InvalidCredentials,
                                                 "Invalid password entered.");
                         }
                         return error;
                     });
}

Promise<std::shared_ptr<QVUserProfile>> QVAccountDataManager::retrieveUserProfile() {
    // Not signed in fulfils with null without calling the service.
    if (!QVSessionState::sharedState()->isLoggedIn()) {
        return Promise<std::shared_ptr<QVUserProfile>>::fulfilled(nullptr);
    }
    return send("accounts.getAccountInfo")
        .then([](const std::shared_ptr<IdentityResponse>& response) {
            return QVUserProfile::userProfileFromGigyaObject(response->fields());
        });
}

ResponsePromise QVAccountDataManager::logOut() {
    auto [promise, resolver] = ResponsePromise::pending();
    IdentityService::logoutWithCompletionHandler(
        [resolver = resolver](const std::shared_ptr<IdentityResponse>& response,
                              const std::optional<NSError>& error) {
            // The session is cleared before the promise settles and whether or not the logout
            // failed. Code reacting to the promise therefore already sees a signed-out state.
            QVSessionState::sharedState()->clearSession();
            if (error) {
                resolver.reject(*error);
            } else {
                resolver.fulfill(response);
            }
        });
    return promise;
}

std::shared_ptr<QVUserProfile> QVAccountDataManager::userProfileFromError(const NSError& error) {
    // The domain and code are checked first, so an identity error that happens to be 1002 yields
    // null.
    if (!isAccountError(error, QVAccountErrorCode::IncompleteAccount)) {
        return nullptr;
    }
    return error.userObject<QVUserProfile>(QVAccountErrorUserInfo::userProfile);
}
