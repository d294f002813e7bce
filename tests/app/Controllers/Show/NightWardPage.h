#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Show/QVShowViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/ads/AdServerSettings.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"

namespace lumora::test {

// The ad unit the app's parameters name for the device.
inline std::string deviceAdUnit() {
    return isPad() ? "/6022/vela.lumora/ipad" : "/6022/vela.lumora/iphone";
}

// Show pages from `test`'s own devserver, whose ad server fills the device's ad unit as the app's
// parameters name it, loaded with a viewer's watch positions.
inline void serveShowPages(ScreenTest& test) {
    test.startServer();
    AdServerSettings::configure("https://127.0.0.1:" + std::to_string(test.server->port()));
    auto params = std::make_shared<QVAppParams>();
    params->configuration = std::make_shared<QVAdditionalConfiguration>();
    params->configuration->staticAdParams = {{"slotname", deviceAdUnit()}, {"app", "lumora"}};
    QVAppParamsHelper::sharedInstance()->setAppParams(params);
    signIn("ada");
}

// Night Ward's page (five episodes), loaded in `test`'s window.
inline std::shared_ptr<QVShowViewController> openNightWard(ScreenTest& test) {
    auto page = std::make_shared<QVShowViewController>("night-ward",
                                                       std::optional<std::string>("Night Ward"));
    test.showInWindow(page);
    EXPECT_TRUE(ScreenTest::runUntil([&page] { return page->showPage() != nullptr; }));
    test.window->layoutIfNeeded();
    return page;
}

}  // namespace lumora::test
