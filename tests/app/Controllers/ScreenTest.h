#pragma once

#include <memory>

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIWindow.h"
#include "services/devserver/DevServer.h"
#include "tests/platform/ui/UITestEnvironment.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"

namespace lumora::test {

// A screen of the app on the manual clock, shown in a window as the root of a screen stack, and
// fed by a devserver of its own over verified TLS.
class ScreenTest : public UITest {
  protected:
    void SetUp() override {
        server = startContentService();
        QVRegisterNibs();
    }

    void TearDown() override {
        if (window) {
            window->setHidden(true);
            window.reset();
        }
        RunLoop::main().reset();
        // Closes the client's kept-alive connections before the server stops.
        HTTPClient::resetShared();
        server.reset();
    }

    // `screen` as the root of a stack in a key window the size of the screen.
    void showInWindow(const std::shared_ptr<UIViewController>& screen) {
        navigation = std::make_shared<QVNavigationViewController>(screen);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    // Runs the loop, network included, until `done`; false after 10 s.
    static bool runUntil(const std::function<bool()>& done) {
        return RunLoop::main().runUntil(done, 10);
    }

    std::unique_ptr<lumora::devserver::DevServer> server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QVNavigationViewController> navigation;
};

}  // namespace lumora::test
