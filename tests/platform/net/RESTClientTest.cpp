/*
 * Tests RESTClient in two ways. A table test checks how modelClassForURL picks a model class from
 * the path components below the base URL. Fixture tests run requests against a local HTTPS server
 * whose routes answer JSON, with an echo route that reports what it received. They check that the
 * body is mapped to a model, that a refused status rejects, and that parameters go into the query
 * or the body. Requests that cannot be built are rejected before anything is sent.
 */
#include "platform/net/RESTClient.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TestHTTPSServer.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURLError.h"
#include "services/devserver/SelfSignedCertificate.h"
#include "tests/support/PromiseTesting.h"

using lumora::devserver::SelfSignedCertificate;

namespace {

using namespace lumora::test;

// Maps the JSON key "title" onto title; the fixture tests read every result as an Item to see what
// the server answered.
class Item : public JSONModel {
  public:
    std::optional<std::string> title;

    static const JSONMapping<Item>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Item> mapping{{"title", &Item::title, "title"}};
        return mapping;
    }
};

// Expects an object with an "items" array; the "items" route answers a bare array, so that path
// yields no model.
class Listing : public JSONModel {
  public:
    std::vector<std::shared_ptr<Item>> items;

    static const JSONMapping<Listing>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Listing> mapping{{"items", &Listing::items, "items"}};
        return mapping;
    }
};

// Pair and Special map no keys; they serve only as distinct classes the path table can be checked
// against.
class Pair : public JSONModel {
  public:
    static const JSONMapping<Pair>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Pair> mapping;
        return mapping;
    }
};

class Special : public JSONModel {
  public:
    static const JSONMapping<Special>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Special> mapping;
        return mapping;
    }
};

// A failed parse is reported with the offending text, and a file URL for "/" is returned so the
// test can continue and fail on its expectations.
NSURL url(const std::string& text) {
    auto parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(NSURL::fileURLWithPath("/"));
}

RESTClient::ModelClassesByResourcePath pathTable() {
    return {
        {"items", JSONAdapter::modelClass<Listing>()},
        {"item/*", JSONAdapter::modelClass<Item>()},
        {"item/*/*", JSONAdapter::modelClass<Pair>()},
        {"item/special", JSONAdapter::modelClass<Special>()},
        {"echo/*", JSONAdapter::modelClass<Item>()},
    };
}

struct PathCase {
    const char* url;
    std::optional<RESTClient::ModelClass> expected;
};

TEST(RESTClientPathTableTest, ChoosesTheModelClassByTheComponentsBelowTheBasePath) {
    // The query and fragment are ignored. Escapes are decoded per component after splitting, so
    // "a%2Fb" stays one component and "%73pecial" matches "special". A trailing "/" adds an empty
    // component, so "items/" matches nothing. The base path must be a whole component prefix, so
    // "api/items" and "other/api/v1/items" give no class.
    const PathCase cases[] = {
        {"https://h.example/api/v1/items", JSONAdapter::modelClass<Listing>()},
        {"https://h.example/api/v1/item/7", JSONAdapter::modelClass<Item>()},
        {"https://h.example/api/v1/item/7?sort=1#top", JSONAdapter::modelClass<Item>()},
        // An escaped "/" stays inside its component.
        {"https://h.example/api/v1/item/a%2Fb", JSONAdapter::modelClass<Item>()},
        {"https://h.example/api/v1/item/%2E%2E", JSONAdapter::modelClass<Item>()},
        {"https://h.example/api/v1/item/7/8", JSONAdapter::modelClass<Pair>()},
        {"https://h.example/api/v1/item/a%2Fb/8", JSONAdapter::modelClass<Pair>()},
        // A literal component is closer than "*".
        {"https://h.example/api/v1/item/special", JSONAdapter::modelClass<Special>()},
        {"https://h.example/api/v1/item/%73pecial", JSONAdapter::modelClass<Special>()},
        {"https://h.example/api/v1/item", std::nullopt},
        {"https://h.example/api/v1/items/", std::nullopt},
        {"https://h.example/api/v1/item/7/8/9", std::nullopt},
        {"https://h.example/api/v1/", std::nullopt},
        {"https://h.example/api/items", std::nullopt},
        {"https://h.example/other/api/v1/items", std::nullopt},
    };
    // The base is given with and without its trailing slash; the client stores "…/api/v1/" in both
    // cases, and every case must give the same answer.
    for (const char* base : {"https://h.example/api/v1/", "https://h.example/api/v1"}) {
        const RESTClient client(url(base), pathTable());
        EXPECT_EQ(client.baseURL().absoluteString(), "https://h.example/api/v1/");
        for (const auto& test : cases) {
            EXPECT_EQ(client.modelClassForURL(url(test.url)), test.expected)
                << base << " " << test.url;
        }
    }
}

class RESTClientTest : public testing::Test {
  public:
    // Routes are registered before start(). The client's base is the server's "/api/" with a
    // trailing slash, so relative paths such as "item/x" resolve beneath it.
    RESTClientTest() {
        auto& routes = server.routes();
        routes.Get(
            "/api/item/(.+)", [](const httplib::Request& request, httplib::Response& response) {
                response.set_header("Cache-Control", "max-age=30");
                response.set_content(nlohmann::json{{"title", request.matches[1].str()}}.dump(),
                                     "application/json");
            });
        routes.Get("/api/items", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"([{"title":"a"}])", "application/json");
        });
        // A 200 body for a path the table lacks, so the client's no-model case can be seen without
        // an error.
        routes.Get("/api/item", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"title":"not in the table"})", "application/json");
        });
        routes.Get("/api/missing/(.+)", [](const httplib::Request&, httplib::Response& response) {
            // The 404 carries a JSON body, so the rejection must come from the status and not from
            // the body.
            response.status = 404;
            response.set_content(R"({"error":"not found"})", "application/json");
        });
        // Answers what it received, as an item whose title is the request's description.
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            // Only the first query parameter's value is reported, or "" when there is none; the
            // whole description is serialized into the title.
            const nlohmann::json received = {
                {"method", request.method},
                {"query", request.params.empty() ? "" : request.params.begin()->second},
                {"body", request.body},
                {"contentType", request.get_header_value("Content-Type")},
                {"client", request.get_header_value("X-Client")}};
            response.set_content(nlohmann::json{{"title", received.dump()}}.dump(),
                                 "application/json");
        };
        routes.Get("/api/echo/(.+)", echo);
        routes.Post("/api/echo/(.+)", echo);
        routes.Delete("/api/echo/(.+)", echo);
        server.start();
        client = std::make_unique<RESTClient>(url(server.URL("/api/")), pathTable());
        // The shared client trusts only the test certificate, and the ten-second timeout keeps a
        // stuck request from hanging the test.
        HTTPClient::shared().setTrustedCertificatesPEM(certificate.pem());
        HTTPClient::shared().setTimeoutInterval(10);
    }

    // Closes the client's kept-alive connections before the server stops.
    ~RESTClientTest() override { HTTPClient::resetShared(); }

    // Reports a pending or rejected promise as a test failure, with the error's description when
    // there is one. It returns nullopt for that case and for a result that is not an Item.
    static std::optional<std::string> titleOf(const Promise<RESTClientResponse>& promise) {
        if (!promise.isFulfilled()) {
            ADD_FAILURE() << (promise.error() ? promise.error()->localizedDescription()
                                              : "pending");
            return std::nullopt;
        }
        const auto item = std::dynamic_pointer_cast<Item>(promise.value()->result);
        return item ? item->title : std::nullopt;
    }

    SelfSignedCertificate certificate = SelfSignedCertificate::make(1, "IP:127.0.0.1");
    // Declared after certificate because members are built in declaration order, and the server
    // needs the certificate to exist first.
    TestHTTPSServer server{certificate};
    std::unique_ptr<RESTClient> client;
};

TEST_F(RESTClientTest, MapsTheBodyOfTheResourceAndKeepsTheResponse) {
    const auto promise = client->request("GET", "item/a%2Fb", nullptr);
    settle(promise);

    EXPECT_EQ(titleOf(promise), "a/b");
    EXPECT_EQ(promise.value()->response.statusCode, 200);
    EXPECT_EQ(promise.value()->response.valueForHTTPHeaderField("Cache-Control"), "max-age=30");
    // The response URL keeps the escaped form that was requested, even though the server matched
    // the decoded path.
    EXPECT_EQ(promise.value()->response.URL.absoluteString(), server.URL("/api/item/a%2Fb"));
    // The models are what the body was for; it is not kept beside them.
    EXPECT_TRUE(promise.value()->response.body.empty());
}

TEST_F(RESTClientTest, AnAcceptedBodyThatGivesNoModelFulfilsWithoutOne) {
    // A JSON array where the table wants an object; a path the table doesn't know.
    for (const char* path : {"items", "item"}) {
        const auto promise = client->request("GET", path, nullptr);
        settle(promise);
        // Finding no model is not an error: the promise fulfils with a null result and keeps the
        // 200 response.
        ASSERT_TRUE(promise.isFulfilled()) << path;
        EXPECT_EQ(promise.value()->result, nullptr) << path;
        EXPECT_EQ(promise.value()->response.statusCode, 200) << path;
    }
}

TEST_F(RESTClientTest, ARefusedResponseRejectsWithTheResponseSerializersError) {
    const auto promise = client->request("GET", "missing/x", nullptr);
    settle(promise);

    ASSERT_TRUE(promise.isRejected());
    // The refusal is reported by the JSON response serializer, and the status code is kept in the
    // error's userInfo.
    EXPECT_EQ(promise.error()->domain, JSONResponseSerializer::ErrorDomain);
    EXPECT_EQ(promise.error()->code, JSONResponseSerializer::ErrorCodeBadStatus);
    EXPECT_EQ(promise.error()->userInfo[JSONResponseSerializer::StatusCodeErrorKey], 404);
}

TEST_F(RESTClientTest, ParametersGoIntoTheQueryOrTheBodyWithTheSharedHeaders) {
    client->requestSerializer().setValue("lumora", "X-Client");
    // GET and HEAD put parameters into the query; POST sends them as a JSON body.
    client->requestSerializer().HTTPMethodsEncodingParametersInURI = {"GET", "HEAD"};
    const nlohmann::json parameters = {{"position", 42}};

    const auto get = client->request("GET", "echo/1", parameters);
    // An array works as body parameters, so parameters are not limited to objects.
    const auto post = client->request("POST", "echo/1", nlohmann::json::array({parameters}));
    const auto remove = client->request("DELETE", "echo/1", nullptr);
    // All three requests are issued before any is settled.
    settle(get);
    settle(post);
    settle(remove);

    const auto received = [&](const Promise<RESTClientResponse>& promise) {
        // A failed request gives the text "null", which parses to JSON null, so the field checks
        // below fail instead of the parse throwing.
        return nlohmann::json::parse(titleOf(promise).value_or("null"));
    };
    EXPECT_EQ(received(get)["method"], "GET");
    // Query values arrive as text, so the number 42 is compared as "42".
    EXPECT_EQ(received(get)["query"], "42");
    EXPECT_EQ(received(get)["body"], "");
    EXPECT_EQ(received(post)["method"], "POST");
    // The body is compared as parsed JSON, so spacing and formatting do not matter.
    EXPECT_EQ(nlohmann::json::parse(received(post)["body"].get<std::string>()),
              nlohmann::json::parse(R"([{"position":42}])"));
    EXPECT_EQ(received(post)["contentType"], "application/json");
    EXPECT_EQ(received(remove)["method"], "DELETE");
    EXPECT_EQ(received(remove)["body"], "");
    for (const auto* promise : {&get, &post, &remove}) {
        EXPECT_EQ(received(*promise)["client"], "lumora");
    }
}

TEST_F(RESTClientTest, APathOrParametersThatMakeNoRequestRejectWithoutSending) {
    // A space in the path cannot form a URL, so this rejects with NSURLErrorBadURL.
    const auto badPath = client->request("GET", "item/a b", nullptr);
    const auto badParameters = client->request(
        "POST", "echo/1", nlohmann::json{{"position", std::numeric_limits<double>::infinity()}});
    settle(badPath);
    settle(badParameters);

    ASSERT_TRUE(badPath.isRejected());
    EXPECT_EQ(badPath.error()->domain, NSURLErrorDomain);
    EXPECT_EQ(badPath.error()->code, NSURLErrorBadURL);
    ASSERT_TRUE(badParameters.isRejected());
    EXPECT_EQ(badParameters.error()->domain, JSONRequestSerializer::ErrorDomain);
    // The pre-routing recorder counts every request that arrives, so zero shows that neither
    // request was sent.
    EXPECT_EQ(server.requestCount(), 0U);
}

}  // namespace
