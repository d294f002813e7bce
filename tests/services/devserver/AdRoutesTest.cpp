/*
 * Exercises the dev server's banner-ad route over HTTPS through the RunningDevServer fixture. Each
 * test posts a JSON banner request to AdRoutes::kBannerPath and then checks three things: the
 * reply, the requests recorded by server->ads(), and the per-unit answers set there beforehand.
 * The fixture helpers build the route's URL and a standard 320x50 phone banner, and tests alter
 * that body rather than writing their own.
 */
#include "services/devserver/AdRoutes.h"

#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/services/devserver/RunningDevServer.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

using namespace lumora::devserver;
using json = nlohmann::json;

constexpr const char* kPhoneUnit = "/6022/vela.lumora/iphone";

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // Reads a big-endian 32-bit word. In a PNG the 8-byte signature is followed by the IHDR
    // chunk's length and type, so the width starts at byte 16 and the height at byte 20.
    const auto word = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    // A body shorter than 24 bytes yields {0, 0}, so a truncated image fails the size check
    // instead of being read past its end.
    return bytes.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

}  // namespace

class AdRoutesTest : public RunningDevServer {
  protected:
    std::string bannerURL() const {
        return "https://127.0.0.1:" + std::to_string(server->port()) + AdRoutes::kBannerPath;
    }

    HttpsReply ask(const json& body) {
        return client->post(bannerURL(), body.dump(), {"Content-Type: application/json"});
    }

    static json phoneBanner() {
        return {{"unit", kPhoneUnit},
                {"width", 320},
                {"height", 50},
                {"scale", 2},
                {"targeting", {{"platform", "iphone"}, {"app", "lumora"}}}};
    }
};

// The creative is drawn at the banner's size times its scale: 320x50 at scale 2 gives w=640&h=100,
// and the fetched PNG must really measure 640x100.
TEST_F(AdRoutesTest, AnswersAUnitWithItsCreativeDrawnAtTheBannersPixelSize) {
    const auto reply = ask(phoneBanner());
    ASSERT_EQ(200, reply.status) << reply.body;
    const auto answer = reply.json();
    EXPECT_EQ(kPhoneUnit, answer["unit"]);
    EXPECT_EQ("https://premium.lumora.example/offer?from=iphone", answer["clickThrough"]);
    const auto creative = answer["creative"].get<std::string>();
    EXPECT_THAT(creative, HasSubstr("w=640&h=100"));

    const auto image = client->get(creative);
    ASSERT_EQ(200, image.status) << creative;
    EXPECT_EQ("image/png", image.header("content-type"));
    EXPECT_EQ(std::pair(640, 100), pngSize(image.body));

    // Exactly one request is recorded for the unit, with its targeting pairs listed app first,
    // then platform.
    const auto requests = server->ads().requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(kPhoneUnit, requests[0].unit);
    EXPECT_THAT(requests[0].targeting,
                ElementsAre(Pair("app", "lumora"), Pair("platform", "iphone")));
}

TEST_F(AdRoutesTest, FailsAUnitAsTheTestAsks) {
    struct Case {
        std::string unit;
        std::optional<AdAnswer> answer;
        long status;
    };
    for (const Case& c :
         {Case{kPhoneUnit, AdAnswer::NoFill, 204}, Case{kPhoneUnit, AdAnswer::ServerError, 500},
          Case{"/6022/unknown", std::nullopt, 204}, Case{kPhoneUnit, AdAnswer::Fill, 200}}) {
        // Answers are cleared before each case so none carries over. An unknown unit with no
        // answer set gets 204, and the closing Fill case shows the phone unit returns to 200.
        server->ads().resetAnswers();
        if (c.answer) {
            server->ads().setAnswer(c.unit, *c.answer);
        }
        auto body = phoneBanner();
        body["unit"] = c.unit;
        EXPECT_EQ(c.status, ask(body).status) << c.unit;
    }
}

TEST_F(AdRoutesTest, HoldsASlowAnswerUntilReleased) {
    // Slow holds the reply until releaseSlowAnswers. The request runs on another thread with its
    // own client, so this thread stays free to watch heldAnswerCount.
    server->ads().setAnswer(kPhoneUnit, AdAnswer::Slow);
    auto reply = std::async(std::launch::async, [this] {
        HttpsClient own({.pem = server->certificatePEM()});
        return own.post(bannerURL(), phoneBanner().dump(), {"Content-Type: application/json"});
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls for up to 10 s until the server has taken the request into its held list, so the
    // checks below don't race the request's arrival.
    while (server->ads().heldAnswerCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(1u, server->ads().heldAnswerCount());
    // A zero-length wait that times out shows no reply arrived while the answer was held.
    EXPECT_EQ(std::future_status::timeout, reply.wait_for(std::chrono::seconds(0)));
    server->ads().releaseSlowAnswers();
    EXPECT_EQ(200, reply.get().status);
    EXPECT_EQ(0u, server->ads().heldAnswerCount());
}

TEST_F(AdRoutesTest, RefusesMalformedRequests) {
    // Covers a non-object, a missing unit, zero width, a 5000 height, scale 9 and a non-string
    // targeting value. Each must be a 400 carrying a message, and none may be recorded as a
    // request.
    for (const auto& body :
         {json("not an object"), json{{"width", 320}, {"height", 50}},
          json{{"unit", kPhoneUnit}, {"width", 0}, {"height", 50}},
          json{{"unit", kPhoneUnit}, {"width", 320}, {"height", 5000}},
          json{{"unit", kPhoneUnit}, {"width", 320}, {"height", 50}, {"scale", 9}},
          json{{"unit", kPhoneUnit}, {"width", 320}, {"height", 50}, {"targeting", {{"n", 1}}}}}) {
        const auto reply = ask(body);
        EXPECT_EQ(400, reply.status) << body.dump();
        EXPECT_TRUE(reply.json().contains("message")) << reply.body;
    }
    EXPECT_TRUE(server->ads().requests().empty());
}
