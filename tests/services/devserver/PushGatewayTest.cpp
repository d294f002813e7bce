/*
 * Drives the devserver's push gateway over HTTPS through the RunningDevServer fixture. The gateway
 * answers 202 when a payload is delivered, 400 for any body that is not a JSON object, and 503
 * when no receiver is set. The receiver callback stores each payload in received, and both it and
 * the test body take mutex around that vector. A separate test starts its own server with sample
 * users and checks that sign-in succeeds only with the right password.
 */
#include "services/devserver/PushGateway.h"

#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "tests/services/devserver/RunningDevServer.h"

namespace lumora::devserver {
namespace {

class PushGatewayTest : public RunningDevServer {
  protected:
    // The port is the one the fixture's server reports, joined with the gateway's send path.
    std::string sendURL() const {
        return "https://127.0.0.1:" + std::to_string(server->port()) + PushGateway::kSendPath;
    }

    std::mutex mutex;
    std::vector<nlohmann::json> received;
};

TEST_F(PushGatewayTest, DeliversAPayloadToTheRegisteredDevice) {
    server->push().setReceiver([this](const nlohmann::json& payload) {
        const std::lock_guard lock(mutex);
        received.push_back(payload);
    });
    const nlohmann::json payload = {{"aps", {{"alert", "New episode"}}},
                                    {"link", {{"type", "show"}, {"showId", "night-ward"}}}};
    const auto reply = client->post(sendURL(), payload.dump(), {"Content-Type: application/json"});
    EXPECT_EQ(reply.status, 202);
    EXPECT_EQ(reply.json(), nlohmann::json({{"delivered", true}}));
    const std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], payload);
}

TEST_F(PushGatewayTest, RefusesWhatIsNotAPayloadAndAnswersWhenNoDeviceListens) {
    int deliveries = 0;
    server->push().setReceiver([&](const nlohmann::json&) { ++deliveries; });
    // Invalid JSON, an array, a bare string and an empty body are each refused, and none of them
    // reaches the receiver.
    for (const char* body : {"not json", "[1, 2]", "\"link\"", ""}) {
        EXPECT_EQ(client->post(sendURL(), body).status, 400) << body;
    }
    // Forty nested arrays are still an array, not an object, so they must be refused as well.
    EXPECT_EQ(client->post(sendURL(), std::string(40, '[') + std::string(40, ']')).status, 400);
    EXPECT_EQ(deliveries, 0);

    // An empty receiver stands for no listening device, so even a valid empty object gets 503.
    server->push().setReceiver({});
    EXPECT_EQ(client->post(sendURL(), "{}").status, 503);
}

// Uses its own server with sampleUsers set instead of the fixture. A correct password must give
// errorCode 0 and sessionInfo; a wrong one must give a nonzero errorCode.
TEST(SampleUsersTest, TheFixturesSampleUsersCanSignIn) {
    DevServerOptions options;
    options.sampleUsers = true;
    const auto server = DevServer::start(options);
    HttpsClient client({.pem = server->certificatePEM()});
    const auto url =
        "https://127.0.0.1:" + std::to_string(server->port()) + "/identity/accounts.login";
    const auto login = [&](const std::string& password) {
        return client
            .post(
                url,
                nlohmann::json({{"loginID", "viewer@lumora.test"}, {"password", password}}).dump(),
                {"Content-Type: application/json", "X-Api-Key: any-key"})
            .json();
    };
    const auto signedIn = login("lumora-viewer-1");
    EXPECT_EQ(signedIn["errorCode"], 0) << signedIn.dump();
    EXPECT_TRUE(signedIn.contains("sessionInfo"));
    EXPECT_NE(login("wrong-password")["errorCode"], 0);
}

}  // namespace
}  // namespace lumora::devserver
