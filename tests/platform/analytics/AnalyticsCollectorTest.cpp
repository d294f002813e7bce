/*
 * Tests the devserver's AnalyticsCollector over real HTTPS. The fixture's CollectorServer runs it
 * on a loopback server, and post sends a JSON body with a bearer key through the shared HTTP
 * client and waits on the promise. The tests then read what the collector kept for each kind: the
 * events, and the envelopes, which are each body without its batch. Refused requests must get a
 * JSON error and leave nothing stored.
 */
#include "services/devserver/AnalyticsCollector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "tests/support/PromiseTesting.h"

using lumora::devserver::AnalyticsCollector;

namespace {

using namespace lumora::test;

using Kind = AnalyticsCollector::Kind;

class AnalyticsCollectorTest : public testing::Test {
  protected:
    // A test that gives no authorization sends "Bearer key", and nullopt sends no Authorization
    // header at all. An unfulfilled promise records a failure and returns status 0, so the
    // caller's checks fail instead of reading an empty value.
    HTTPResponse post(Kind kind, const std::string& body,
                      const std::optional<std::string>& authorization = "Bearer key") {
        HTTPRequest request(server.URL(kind), "POST");
        request.headers.setValue("application/json", "Content-Type");
        if (authorization) {
            request.headers.setValue(*authorization, "Authorization");
        }
        request.HTTPBody = body;
        auto promise = HTTPClient::shared().send(request);
        settle(promise);
        if (!promise.isFulfilled()) {
            ADD_FAILURE() << "no answer";
            return HTTPResponse(request.URL, 0);
        }
        return *promise.value();
    }

    CollectorServer server;
};

TEST_F(AnalyticsCollectorTest, KeepsEachKindsEventsApartAndInOrder) {
    const auto first = post(Kind::Product, R"({"batch":[{"n":1},{"n":2}],"sentAt":5})");
    EXPECT_EQ(first.statusCode, 200);
    // The answer counts the batch items taken, 2 here.
    EXPECT_EQ(nlohmann::json::parse(first.body), (nlohmann::json{{"accepted", 2}}));
    post(Kind::Pipeline, R"({"batch":[{"p":1}]})");
    post(Kind::Product, R"({"batch":[{"n":3}]})");

    // Each kind keeps its events in arrival order across posts, and a kind nobody posted to has
    // none.
    EXPECT_EQ(server.collector.events(Kind::Product),
              (std::vector<nlohmann::json>{{{"n", 1}}, {{"n", 2}}, {{"n", 3}}}));
    EXPECT_EQ(server.collector.events(Kind::Pipeline), (std::vector<nlohmann::json>{{{"p", 1}}}));
    EXPECT_TRUE(server.collector.events(Kind::Audience).empty());
    // One envelope per post: the first body leaves {"sentAt":5}, and the second, which had only a
    // batch, leaves an empty object.
    EXPECT_EQ(server.collector.envelopes(Kind::Product),
              (std::vector<nlohmann::json>{{{"sentAt", 5}}, nlohmann::json::object()}));
}

// "segments" appears only after setAudienceSegments, and only in Audience answers. An empty batch
// is still accepted, with a count of 0.
TEST_F(AnalyticsCollectorTest, TheAudienceAnswerNamesTheSegmentsOnceSet) {
    EXPECT_EQ(nlohmann::json::parse(post(Kind::Audience, R"({"batch":[]})").body),
              (nlohmann::json{{"accepted", 0}}));
    server.collector.setAudienceSegments({"s1"});
    EXPECT_EQ(nlohmann::json::parse(post(Kind::Audience, R"({"batch":[]})").body),
              (nlohmann::json{{"accepted", 0}, {"segments", {"s1"}}}));
    EXPECT_EQ(nlohmann::json::parse(post(Kind::Product, R"({"batch":[]})").body),
              (nlohmann::json{{"accepted", 0}}));
}

// One refused request: the body, the Authorization value or none, and the status and message the
// collector must answer with.
struct RefusedCase {
    const char* name;
    std::string body;
    std::optional<std::string> authorization;
    long status;
    const char* message;
};

void PrintTo(const RefusedCase& example, std::ostream* out) {
    *out << example.name;
}

class AnalyticsCollectorRefusalTest : public AnalyticsCollectorTest,
                                      public testing::WithParamInterface<RefusedCase> {};

TEST_P(AnalyticsCollectorRefusalTest, AnswersAJSONErrorAndKeepsNothing) {
    // Pipeline posts are accepted only with "Bearer pipeline key". The key cases break that header
    // in different ways.
    server.collector.expectKey(Kind::Pipeline, "pipeline key");
    const auto& example = GetParam();
    const auto response = post(Kind::Pipeline, example.body, example.authorization);
    EXPECT_EQ(response.statusCode, example.status);
    EXPECT_EQ(response.MIMEType(), "application/json");
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which fails
    // is_object and shows the body.
    const auto answer = nlohmann::json::parse(response.body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << response.body;
    EXPECT_TRUE(answer["error"].is_string());
    EXPECT_EQ(answer["message"], example.message);
    EXPECT_TRUE(server.collector.events(Kind::Pipeline).empty());
}

const std::string kGoodBody = R"({"batch":[{"n":1}]})";

// Body faults get 400 and key faults 401. AnItemNotAnObject names index 1, the first item that is
// not an object. All four key faults share one message.
INSTANTIATE_TEST_SUITE_P(
    Requests, AnalyticsCollectorRefusalTest,
    testing::Values(
        RefusedCase{"NotJSON", "{\"batch\":", "Bearer pipeline key", 400, "the body is not JSON"},
        RefusedCase{"AnArray", "[{}]", "Bearer pipeline key", 400,
                    "the body must be an object with a \"batch\" array"},
        RefusedCase{"BatchNotAnArray", R"({"batch":{"n":1}})", "Bearer pipeline key", 400,
                    "the body must be an object with a \"batch\" array"},
        RefusedCase{"NoBatch", R"({"events":[]})", "Bearer pipeline key", 400,
                    "the body must be an object with a \"batch\" array"},
        RefusedCase{"AnItemNotAnObject", R"({"batch":[{"n":1},2]})", "Bearer pipeline key", 400,
                    "batch item 1 is not an object"},
        RefusedCase{"NoKey", kGoodBody, std::nullopt, 401, "a valid key is required"},
        RefusedCase{"AnEmptyKey", kGoodBody, "Bearer ", 401, "a valid key is required"},
        RefusedCase{"AnotherScheme", kGoodBody, "Basic pipeline key", 401,
                    "a valid key is required"},
        RefusedCase{"TheWrongKey", kGoodBody, "Bearer other key", 401, "a valid key is required"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
