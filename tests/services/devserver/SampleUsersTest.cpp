/*
 * Signs sample users in against a devserver started with sampleUsers. Each user's watching list is
 * then read with the session token the login returns. The first user's list is checked for exact
 * order and the second's only for count.
 */
#include "services/devserver/SampleUsers.h"

#include <gmock/gmock.h>

#include "services/devserver/DevServer.h"
#include "tests/services/devserver/HttpsClient.h"

namespace lumora::devserver {
namespace {

using testing::ElementsAre;

// What a signed-in sample user finds in the "watching" list: the videos the fixtures give them,
// newest first.
TEST(SampleUsersTest, EachSampleUserHasVideosToFinishWatching) {
    DevServerOptions options;
    options.sampleUsers = true;
    const auto server = DevServer::start(options);
    HttpsClient client({.pem = server->certificatePEM()});
    const std::string base = "https://127.0.0.1:" + std::to_string(server->port());
    // Signs in with the given credentials and returns the video ids of that user's watching list,
    // in reply order.
    const auto watching = [&](const std::string& email, const std::string& password) {
        const auto login =
            client
                .post(base + "/identity/accounts.login",
                      nlohmann::json({{"loginID", email}, {"password", password}}).dump(),
                      {"Content-Type: application/json", "X-Api-Key: any-key"})
                .json();
        // The login reply's session token authorises the history request through the userToken
        // header.
        const std::string token = login["sessionInfo"]["sessionToken"];
        const auto reply =
            client.get(base + "/vela-api/v3/user/history/watching", {"userToken: " + token}).json();
        std::vector<std::string> videos;
        // Keeps only each entry's videoId, in the order the history array lists them.
        for (const auto& video : reply["history"]) {
            videos.push_back(video["videoId"]);
        }
        return videos;
    };
    EXPECT_THAT(watching("viewer@lumora.test", "lumora-viewer-1"),
                ElementsAre("hl-s01e02", "fm-s01e03", "wc-s01e01", "nw-s01e01"));
    // For the second sample user only the count is checked: six videos.
    EXPECT_EQ(watching("binger@lumora.test", "lumora-binger-2").size(), 6u);
}

}  // namespace
}  // namespace lumora::devserver
