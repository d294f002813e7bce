/*
 * Signs a devserver sample user in. It looks up the password in the fixtures' users.json, then
 * drives the app's own login call and spins the main run loop until that call settles or the time
 * limit passes. Only success marks the first launch done.
 */
#include "sim/HostSignIn.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/IdentitySettings.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace lumora::sim {

namespace {

// Seconds the main loop may spin while waiting for the login to settle.
constexpr double kSignInTimeLimit = 60;

std::optional<std::string> passwordOf(const std::string& email,
                                      const std::filesystem::path& fixturesFolder) {
    // A missing file is read as empty text. Only a JSON array is searched; anything else counts as
    // no such user.
    const auto users =
        JsonText::parse(AtomicFile::read(fixturesFolder / "users.json").value_or(""));
    if (!users.is_array()) {
        return std::nullopt;
    }
    // The first user whose profile email matches wins. A match with no "password" field gives an
    // empty password.
    for (const auto& user : users) {
        if (user.value("/profile/email"_json_pointer, std::string()) == email) {
            return user.value("password", std::string());
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> signInSampleUser(const std::string& email,
                                            const std::filesystem::path& fixturesFolder) {
    // An unknown address is refused before the identity library is touched.
    const auto password = passwordOf(email, fixturesFolder);
    if (!password) {
        return email + " is not one of the devserver's sample users";
    }
    // The identity library's own settings (the host points them at the devserver); the app
    // delegate sets it up again at launch and finds the session kept.
    IdentityService::initWithAPIKey(IdentitySettings::apiKey("lumora-host"),
                                    IdentitySettings::apiDomain(""));
    IdentityService::setSessionDelegate(QVSessionState::sharedState());
    auto signIn = QVAccountDataManager::loginWithEmail(email, *password);
    // `runUntil` answers false when the limit passed with the login still pending.
    if (!RunLoop::main().runUntil([&] { return !signIn.isPending(); }, kSignInTimeLimit)) {
        return "the sign-in did not finish";
    }
    if (signIn.isRejected()) {
        return "the sign-in failed: " + signIn.error()->localizedDescription();
    }
    // Set only after success, so a failed sign-in leaves the first launch unmarked.
    QVUserDefaultsHelper::setIsFirstLaunchComplete(true);
    return std::nullopt;
}

}  // namespace lumora::sim
