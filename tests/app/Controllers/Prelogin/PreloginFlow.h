#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/SupportingFiles/QVRouteProtocol.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/testing/TimeDriver.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {

// Stands in for the app delegate: counts the routes the flow asks for.
class RecordingRouter : public UIApplicationDelegate, public QVRouteProtocol {
  public:
    void navigateToDashboard() override { ++dashboardRoutes; }
    void navigateToPrelogin() override {}
    int dashboardRoutes = 0;
};

// A signed-out launch in a screen test's window: its root screen presents the sign-in flow as
// the launch screen does (over the current context, unanimated; on a pad inside the dark
// ground). The test keeps it as a member, so the window goes before it does.
class PreloginFlow {
  public:
    explicit PreloginFlow(ScreenTest& test) : test_(test) {
        UIApplication::sharedApplication().setDelegate(router);
        test_.showAsRoot(launchScreen);
    }

    void present() {
        onboarding = std::make_shared<QVPreloginOnboardingViewController>();
        auto card = std::make_shared<QVPreloginContainerViewController>(onboarding, true);
        navigation = std::make_shared<QVPreloginNavigationController>(card, launchScreen);
        std::shared_ptr<UIViewController> presented = navigation;
        if (isPad()) {
            presented = std::make_shared<QVPreloginBackgroundViewController>(navigation);
        }
        presented->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;
        launchScreen->presentViewController(presented, false);
        advance();
    }

    // Moves the test's clock on by `seconds` (a frame unless given), then lays the windows out
    // as a frame on screen would.
    void advance(double seconds = kFrame) {
        test_.advance(seconds);
        TimeDriver::layOutWindows();
    }

    std::shared_ptr<QVPreloginContainerViewController> topCard() const {
        return std::dynamic_pointer_cast<QVPreloginContainerViewController>(
            navigation->topViewController());
    }
    template <class Step>
    std::shared_ptr<Step> topStep() const {
        const auto card = topCard();
        return card ? std::dynamic_pointer_cast<Step>(card->contentViewController()) : nullptr;
    }
    std::vector<std::string> stackOfSteps() const {
        std::vector<std::string> names;
        for (const auto& controller : navigation->viewControllers()) {
            const auto card =
                std::dynamic_pointer_cast<QVPreloginContainerViewController>(controller);
            names.push_back(card ? card->contentViewController()->nibName() : "?");
        }
        return names;
    }
    static std::shared_ptr<UIView> find(const std::string& identifier) {
        return ViewFinder().viewWithAccessibilityIdentifier(identifier);
    }

    // The names of the screens and actions the pipeline was asked to send, in order.
    static std::vector<std::string> analytics() {
        std::vector<std::string> names;
        for (const auto& event : EventPipeline::sharedPipeline()->recorded()) {
            names.push_back(event.value("name", event.value("event", std::string())));
        }
        return names;
    }
    static long count(const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    }
    // How often the pipeline was asked to send `name`.
    static long sent(const std::string& name) { return count(analytics(), name); }

    static constexpr double kFrame = 0.01;

    std::shared_ptr<RecordingRouter> router = std::make_shared<RecordingRouter>();
    std::shared_ptr<UIViewController> launchScreen = std::make_shared<UIViewController>();
    std::shared_ptr<QVPreloginOnboardingViewController> onboarding;
    std::shared_ptr<QVPreloginNavigationController> navigation;

  private:
    ScreenTest& test_;
};

}  // namespace lumora::test
