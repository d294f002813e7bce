#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/promise/Promise.h"
#include "services/devserver/DevServer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/support/PromiseTesting.h"

namespace lumora::test {

// A devserver of its own that the content client is set up against, over verified TLS.
inline std::unique_ptr<lumora::devserver::DevServer> startContentService() {
    auto server = lumora::devserver::DevServer::start();
    EXPECT_TRUE(QVContentSessionManager::configure(server->baseURL(), server->certificatePEM()));
    HTTPClient::shared().setTimeoutInterval(10);
    return server;
}

// Keeps a profile with the user id `uid` in the session state and refreshes the headers.
inline void signIn(const std::string& uid) {
    auto profile = std::make_shared<QVUserProfile>();
    profile->userId = uid;
    QVSessionState::sharedState()->currentUserProfile = profile;
    QVContentSessionManager::updateUserToken();
}

// The content client set up against a devserver of its own (cache, session and network start
// fresh, as after every test).
class ContentServiceTest : public testing::Test {
  protected:
    void SetUp() override { server = startContentService(); }

    void TearDown() override {
        // Closes the client's kept-alive connections before the server stops.
        HTTPClient::resetShared();
        server.reset();
    }

    std::unique_ptr<lumora::devserver::DevServer> server;
};

}  // namespace lumora::test
