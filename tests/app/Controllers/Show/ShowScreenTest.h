#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Show/QVShowViewController.h"
#include "platform/ads/AdServerSettings.h"
#include "platform/foundation/UIDevice.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVSingleShow.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {

// The show page against a devserver of its own, whose ad server fills the device's ad unit as
// the app's parameters name it.
class ShowScreenTest : public ScreenTest {
  protected:
    static std::string adUnit() {
        return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad ? "/6022/vela.lumora/ipad"
                                                                      : "/6022/vela.lumora/iphone";
    }

    void SetUp() override {
        ScreenTest::SetUp();
        AdServerSettings::configure("https://127.0.0.1:" + std::to_string(server->port()));
        auto params = std::make_shared<QVAppParams>();
        params->configuration = std::make_shared<QVAdditionalConfiguration>();
        params->configuration->staticAdParams = {{"slotname", adUnit()}, {"app", "lumora"}};
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
        // The watch positions the page loads with it are a viewer's.
        auto profile = std::make_shared<QVUserProfile>();
        profile->userId = "ada";
        QVSessionState::sharedState()->currentUserProfile = profile;
        QVContentSessionManager::updateUserToken();
    }
    void TearDown() override {
        page.reset();
        ScreenTest::TearDown();
        QVAppParamsHelper::sharedInstance()->setAppParams(nullptr);
        QVSessionState::sharedState()->currentUserProfile = nullptr;
    }

    // Night Ward's page (five episodes), loaded.
    void openNightWard() {
        page = std::make_shared<QVShowViewController>("night-ward",
                                                      std::optional<std::string>("Night Ward"));
        showInWindow(page);
        ASSERT_TRUE(runUntil([this] { return page->showPage() != nullptr; }));
        window->layoutIfNeeded();
    }

    std::shared_ptr<QVShowViewController> page;
};

}  // namespace lumora::test
