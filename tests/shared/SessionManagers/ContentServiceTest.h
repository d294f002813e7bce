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
        QVSessionState::sharedInstance()->currentUserProfile = profile;
        QVContentSessionManager::updateUserToken();
    }

    // The promise's value once it has settled; a rejection fails the test.
    template <typename T>
    static T await(const Promise<T>& promise) {
        settle(promise);
        if (!promise.isFulfilled()) {
            ADD_FAILURE() << (promise.error() ? promise.error()->localizedDescription()
                                              : "the promise did not settle");
            return T{};
        }
        return *promise.value();
    }

    // The promise's error once it has settled; a fulfilment fails the test.
    template <typename T>
    static NSError awaitError(const Promise<T>& promise) {
        settle(promise);
        if (!promise.isRejected()) {
            ADD_FAILURE() << "the promise did not reject";
            return NSError{};
        }
        return *promise.error();
    }

    template <typename T>
    static void settle(const Promise<T>& promise) {
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return !promise.isPending(); }, 10));
    }

    std::unique_ptr<DevServer> server;
};
