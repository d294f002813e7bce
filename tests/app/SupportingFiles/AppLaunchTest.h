#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Splash/QVLaunchViewController.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityService.h"
#include "platform/identity/IdentitySettings.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "services/devserver/DevServer.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/support/PromiseTesting.h"

namespace lumora::test {

// The app launched through its delegate against a devserver of its own (content and identity
// service), on the manual clock: the network answers in real time, the splash and the
// transitions move only as the test advances the clock. The app brings its own window.
class AppLaunchTest : public ScreenTest {
  protected:
    using ScreenTest::ScreenTest;

    static constexpr const char* kEmail = "viewer@lumora.test";
    static constexpr const char* kPassword = "viewer-password-1";
    // The splash: the frames start after 0.15 s and play for 0.75 s; the logo moves for 0.8 s.
    static constexpr double kFramesEnd = 0.15 + 0.75;
    static constexpr double kLogoMove = 0.8;

    void SetUp() override {
        window.reset();
        startServer();
        setenv("LUMORA_IDENTITY_API_DOMAIN",
               ("127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
    }

    ~AppLaunchTest() override {
        unsetenv("LUMORA_IDENTITY_API_DOMAIN");
        UIApplication::resetSharedApplication();
    }

    // A registered account of the devserver, signed in as a finished sign-in leaves the app,
    // after the first launch. Answers its user id.
    std::string signInBeforeLaunch() {
        const auto uid = server->identity().addRegisteredAccount(kPassword, {{"email", kEmail},
                                                                             {"firstName", "Vera"},
                                                                             {"lastName", "Viewer"},
                                                                             {"birthYear", 1988}});
        IdentityService::initWithAPIKey("test-key", IdentitySettings::apiDomain(""));
        IdentityService::setSessionDelegate(QVSessionState::sharedState());
        await(QVAccountDataManager::loginWithEmail(kEmail, kPassword));
        QVUserDefaultsHelper::setIsFirstLaunchComplete(true);
        return uid;
    }

    // This build numbered `build` (the bundle's own is 120).
    static void useBuildNumber(const std::string& build) {
        NSBundle::setMainBundle(
            std::make_shared<NSBundle>(NSBundle::mainBundle()->bundlePath(), build));
    }

    void launch(const nlohmann::json& launchOptions = nlohmann::json::object()) {
        delegate = std::make_shared<QVAppDelegate>();
        auto& application = UIApplication::sharedApplication();
        application.setDelegate(delegate);
        application.launch(launchOptions);
        advance(0);
    }

    std::shared_ptr<QVLaunchViewController> launchScreen() const {
        return delegate->launchViewController();
    }

    // Runs the loop (network included) until `done`, for at most 10 s of real time.
    static void runUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(ScreenTest::runUntil(done));
    }

    // Lets the manual clock run `seconds`, then the turns that follow.
    void advance(double seconds) {
        ScreenTest::advance(seconds);
        RunLoop::main().drain();
    }

    // Launches and waits until the app parameters (and profile) are in.
    void launchAndLoad() {
        launch();
        runUntil([this] { return launchScreen()->dataLoadingComplete(); });
    }

    std::shared_ptr<QVAppDelegate> delegate;
};

}  // namespace lumora::test
