/*
 * A gtest fixture base that starts an in-process identity test server and makes the shared session
 * state the identity library's session delegate. It also swaps the social-login step for a
 * recorder that answers every request with `facebookOutcome`. A notification observer counts
 * logout notifications and can run a per-test hook on each one. The constructor installs all
 * three; the destructor cancels the observation before dropping the identity server. Static
 * helpers read the content client's current userToken header and filter the recorded
 * product-analytics events. calledMethods turns the identity server's call log into bare method
 * names.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SupportingFiles/QVCoreDataStack.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIDevice.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/SocialLoginManager.h"
#include "platform/promise/Promise.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/platform/identity/support/IdentityTestServer.h"
#include "tests/support/PromiseTesting.h"

namespace lumora::test {

// The account manager and session state against the devserver's identity API over verified TLS,
// with the session state as the
// identity library's delegate and a Facebook step that ends as `facebookOutcome` says.
class AccountServiceTest : public testing::Test {
  protected:
    // The optional is emplaced per fixture instance, so each test gets a fresh identity server
    // before the delegate and the social step are installed.
    AccountServiceTest() {
        identity.emplace();
        IdentityService::setSessionDelegate(QVSessionState::sharedState());
        IdentityService::setSocialProviderStep(
            [this](const std::string& provider, const nlohmann::json& parameters,
                   const std::shared_ptr<UIViewController>& presentingController,
                   std::function<void(SocialProviderOutcome)> finish) {
                // Each step is recorded with its provider name and parameters, and its presenter
                // is kept at the same index in facebookPresenters. It then finishes synchronously
                // with whatever `facebookOutcome` holds at that moment. A test must therefore set
                // the outcome before it triggers the step; otherwise the step ends as cancelled.
                facebookSteps.push_back({provider, parameters});
                facebookPresenters.push_back(presentingController);
                finish(facebookOutcome);
            });
        logoutObservation = NSNotificationCenter::defaultCenter().observe(
            kQVSessionStateUserDidLogout, nullptr, [this](const NSNotification&) {
                // Counting happens before the hook runs, so a hook that reads logoutNotifications
                // sees this notification already counted.
                ++logoutNotifications;
                if (onLogoutNotification) {
                    onLogoutNotification();
                }
            });
    }

    ~AccountServiceTest() override {
        // The test's callbacks go before the identity server signs out.
        logoutObservation.cancel();
        identity.reset();
    }

    // Every profile field except userId is filled, so callers set the user id themselves where a
    // test needs one.
    static std::shared_ptr<QVUserProfile> completeProfile(const std::string& email) {
        auto profile = std::make_shared<QVUserProfile>();
        profile->email = email;
        profile->firstName = "Ada";
        profile->lastName = "Byron";
        profile->birthYear = 1990;
        profile->gender = QVUserGender::Female;
        profile->acceptTermsAndConditions = true;
        profile->subscribeToNewsletter = true;
        return profile;
    }

    // The "userToken" header the content client sends now.
    static std::optional<std::string> userTokenHeader() {
        return QVContentSessionManager::sharedInstance()
            ->requestSerializer()
            .valueForHTTPHeaderField("userToken");
    }

    // The product-analytics events of `type`, oldest first.
    static std::vector<nlohmann::json> analyticsEvents(const std::string& type) {
        std::vector<nlohmann::json> events;
        for (const auto& event : ProductAnalytics::sharedInstance()->recorded()) {
            if (event["type"] == type) {
                events.push_back(event);
            }
        }
        return events;
    }

    std::vector<std::string> calledMethods() const {
        std::vector<std::string> methods;
        // Each recorded path loses its first kRoot.size() characters, so a call under the
        // IdentityApi root comes out as just the method name, such as "accounts.login". Those
        // characters are dropped without being compared to the root.
        for (const auto& call : identity->calls()) {
            methods.push_back(
                call.path.substr(std::string(lumora::devserver::IdentityApi::kRoot).size()));
        }
        return methods;
    }

    // Held in an optional so the destructor can drop the server at a chosen point, after the
    // callbacks that reference this fixture are cancelled.
    std::optional<IdentityTestServer> identity;
    // Starts as cancelled, so a test that never sets it sees every social step end as cancelled.
    SocialProviderOutcome facebookOutcome = SocialProviderOutcome::cancelled();
    std::vector<std::pair<std::string, nlohmann::json>> facebookSteps;
    // The screen each Facebook step was presented over.
    std::vector<std::shared_ptr<UIViewController>> facebookPresenters;
    // The observer stays registered only while this observation is held and not cancelled.
    NSNotificationCenter::Observation logoutObservation;
    int logoutNotifications = 0;
    // When set, it runs inside each logout notification, letting a test inspect state at the
    // moment observers are told.
    std::function<void()> onLogoutNotification;
};

}  // namespace lumora::test
