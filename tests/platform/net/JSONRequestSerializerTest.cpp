/*
 * Checks how JSONRequestSerializer builds an HTTPRequest from a method, URL and JSON parameters,
 * returning either the request or an NSError. Body methods get a JSON body, Content-Type and the
 * serializer's shared headers. Query methods append the parameters to the URL and get no body.
 * Parameters that JSON or a query cannot hold give an error in the serializer's domain, and a
 * request once made is not affected by later header changes.
 */
#include "platform/net/JSONRequestSerializer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// One parsed URL is kept for all tests, so comparisons against it use an identical value.
const NSURL& endpoint() {
    static const NSURL url = *NSURL::URLWithString("https://example.test/vela-api/v3/user/history");
    return url;
}

// An error is recorded as a non-fatal failure. A bare request to the endpoint is returned so the
// remaining expectations still run.
HTTPRequest requestOrFail(const std::variant<HTTPRequest, NSError>& result) {
    if (auto* error = std::get_if<NSError>(&result)) {
        ADD_FAILURE() << error->localizedDescription();
        return HTTPRequest(endpoint());
    }
    return std::get<HTTPRequest>(result);
}

TEST(JSONRequestSerializerTest, ABodyMethodSendsTheParametersAsJSONWithTheSharedHeaders) {
    JSONRequestSerializer serializer;
    serializer.setValue("device-1", "deviceId");
    serializer.setValue("", "userToken");
    serializer.setValue("gone", "X-Removed");
    // Setting no value removes the field. The name matches "X-Removed" despite the different case,
    // while the empty userToken is kept as an empty value.
    serializer.setValue(std::nullopt, "x-removed");
    const nlohmann::json parameters = {{{"videoId", "v"}, {"currentPosition", 42.5}}};
    const HTTPRequest request =
        requestOrFail(serializer.requestWithMethod("POST", endpoint(), parameters));
    EXPECT_EQ(request.HTTPMethod, "POST");
    EXPECT_EQ(request.URL, endpoint());
    EXPECT_EQ(nlohmann::json::parse(request.HTTPBody), parameters);
    EXPECT_EQ(request.headers.valueForHTTPHeaderField("content-type"), "application/json");
    // Field lookup ignores case.
    EXPECT_EQ(request.headers.valueForHTTPHeaderField("DEVICEID"), "device-1");
    EXPECT_EQ(request.headers.valueForHTTPHeaderField("userToken"), "");
    EXPECT_EQ(request.headers.valueForHTTPHeaderField("X-Removed"), std::nullopt);
}

TEST(JSONRequestSerializerTest, LaterHeaderChangesLeaveMadeRequestsAlone) {
    JSONRequestSerializer serializer;
    serializer.setValue("alice", "userToken");
    const HTTPRequest made =
        requestOrFail(serializer.requestWithMethod("GET", endpoint(), nullptr));
    serializer.setValue("", "userToken");
    EXPECT_EQ(made.headers.valueForHTTPHeaderField("userToken"), "alice");
    EXPECT_TRUE(made.HTTPBody.empty());
}

TEST(JSONRequestSerializerTest, AQueryMethodAppendsTheParametersToTheQuery) {
    // The existing "page=1" and the "#top" fragment must both survive the appended parameters.
    const NSURL url = *NSURL::URLWithString("https://example.test/shows?page=1#top");
    const nlohmann::json parameters = {
        {"b", "x y&z=/?"}, {"a", {1, 2}}, {"c", {{"d", true}}}, {"e", nullptr}};
    const HTTPRequest request =
        requestOrFail(JSONRequestSerializer().requestWithMethod("GET", url, parameters));
    // Keys come out ordered (b is first in the literal, a first in the query). Arrays become
    // repeated a[]=…, nested objects c[d]=…, true becomes 1 and null a bare key. Space, & and =
    // are percent-escaped, while / and ? are kept.
    EXPECT_EQ(request.URL.absoluteString(),
              "https://example.test/shows?page=1&a%5B%5D=1&a%5B%5D=2&b=x%20y%26z%3D/?&c%5Bd%5D=1&e"
              "#top");
    EXPECT_TRUE(request.HTTPBody.empty());
    EXPECT_EQ(request.headers.valueForHTTPHeaderField("Content-Type"), std::nullopt);
}

struct InvalidCase {
    const char* name;
    const char* method;
    nlohmann::json parameters;
};

void PrintTo(const InvalidCase& example, std::ostream* out) {
    *out << example.name;
}

class JSONRequestSerializerInvalidTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(JSONRequestSerializerInvalidTest, ParametersJSONCannotHoldGiveAnError) {
    const auto result = JSONRequestSerializer().requestWithMethod(GetParam().method, endpoint(),
                                                                  GetParam().parameters);
    ASSERT_TRUE(std::holds_alternative<NSError>(result));
    const NSError& error = std::get<NSError>(result);
    EXPECT_EQ(error.domain, JSONRequestSerializer::ErrorDomain);
    EXPECT_EQ(error.code, JSONRequestSerializer::ErrorCodeInvalidParameters);
}

// NaN and infinity have no JSON form, the lone 0xff byte is not valid UTF-8, and a top-level array
// has no keys to make query pairs from.
INSTANTIATE_TEST_SUITE_P(
    Parameters, JSONRequestSerializerInvalidTest,
    testing::Values(
        InvalidCase{
            "NotANumber", "POST", {{"currentPosition", std::numeric_limits<double>::quiet_NaN()}}},
        InvalidCase{"Infinity", "GET", {{"p", {std::numeric_limits<double>::infinity()}}}},
        InvalidCase{"NotUTF8", "POST", {{"videoId", "\xff"}}},
        InvalidCase{"ArrayInAQuery", "GET", nlohmann::json::array({1})}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

}  // namespace
