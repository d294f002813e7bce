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

// The content client set up against a devserver of its own, over verified TLS, with a fresh
// cache, session and network.
class ContentServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        server = DevServer::start();
        resetShared();
        ASSERT_TRUE(
            QVContentSessionManager::configure(server->baseURL(), server->certificatePEM()));
        HTTPClient::shared().setTimeoutInterval(10);
    }

    void TearDown() override {
        // Closes the client's kept-alive connections before the server stops.
        HTTPClient::resetShared();
        resetShared();
        RunLoop::main().reset();
        server.reset();
    }

    static void resetShared() {
        QVContentSessionManager::resetSharedInstance();
        QVContentDataManager::resetSharedInstance();
        QVAppParamsHelper::resetSharedInstance();
        QVSessionState::resetSharedInstance();
        NetworkReachabilityManager::resetSharedManager();
    }

    // Keeps a profile with the user id `uid` in the session state and refreshes the headers.
    static void signIn(const std::string& uid) {
        auto profile = std::make_shared<QVUserProfile>();
        profile->userId = uid;
        QVSessionState::sharedState()->currentUserProfile = profile;
        QVContentSessionManager::updateUserToken();
    }

    std::unique_ptr<DevServer> server;
};
