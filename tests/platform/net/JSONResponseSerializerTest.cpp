/*
 * Feeds JSONResponseSerializer HTTPResponse values built in memory, without a network, so status,
 * Content-Type and body are exactly as each case gives them. Accepted cases must yield a document
 * equal to the parsed body. Refused cases must give the expected code in the serializer's domain,
 * with the status in the user info and a printable dump and description. A second test checks that
 * any bytes after a complete JSON value, including a NUL, make the body invalid.
 */
#include "platform/net/JSONResponseSerializer.h"

#include <optional>

#include <gtest/gtest.h>

#include "platform/json/JSONTransformer.h"

#include "tests/platform/foundation/TextsAfterAJsonValue.h"

namespace {

struct ResponseCase {
    const char* name;
    long statusCode;
    std::optional<std::string> contentType;
    std::string body;
    std::optional<long> errorCode;  // none: accepted
};

void PrintTo(const ResponseCase& example, std::ostream* out) {
    *out << example.name;
}

class JSONResponseSerializerTest : public testing::TestWithParam<ResponseCase> {};

// Content-Type is set only when the case has one, so "no header at all" is a case of its own.
TEST_P(JSONResponseSerializerTest, AcceptsOnlyASuccessStatusAndAJSONContentType) {
    const ResponseCase& example = GetParam();
    HTTPResponse response(*NSURL::URLWithString("https://example.test/vela-api/v3/shows"),
                          example.statusCode);
    if (example.contentType) {
        response.headers.setValue(*example.contentType, "Content-Type");
    }
    response.body = example.body;
    auto object = JSONResponseSerializer().responseDocumentForResponse(response);
    if (!example.errorCode) {
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<JSONDocument>>(object))
            << std::get<NSError>(object).localizedDescription();
        // An empty body, as in the 204 case, must give a null document rather than an error.
        const auto expected =
            example.body.empty() ? nlohmann::json() : nlohmann::json::parse(example.body);
        EXPECT_EQ(std::get<std::unique_ptr<JSONDocument>>(object)->root().copy(
                      JSONTransformers::kMaximumDictionaryDepth),
                  expected);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<NSError>(object));
    const NSError& error = std::get<NSError>(object);
    EXPECT_EQ(error.domain, JSONResponseSerializer::ErrorDomain);
    EXPECT_EQ(error.code, *example.errorCode);
    EXPECT_EQ(error.userInfo[JSONResponseSerializer::StatusCodeErrorKey], example.statusCode);
    EXPECT_EQ(error.userInfo[JSONResponseSerializer::ResponseErrorKey]["statusCode"],
              example.statusCode);
    // Others log and show the user info: it must stay printable whatever the server sent.
    EXPECT_NO_THROW((void)error.userInfo.dump());
    EXPECT_FALSE(error.localizedDescription().empty());
}

// Statuses 200–299 pass; 199 and 300 are refused. The status is judged before the type, so the 500
// HTML page gets the status code. The type match ignores case and parameters but must be exact, so
// "application/jsonp" and a non-ASCII type are refused.
INSTANTIATE_TEST_SUITE_P(
    Responses, JSONResponseSerializerTest,
    testing::Values(
        ResponseCase{"JSONWithCharset", 200, "application/json; charset=utf-8", R"({"a":1})", {}},
        ResponseCase{"TextJavaScriptInCapitals", 200, "Text/JavaScript", "[1]", {}},
        ResponseCase{"TextJSON", 201, "text/json", R"("fragment")", {}},
        ResponseCase{"NoContentWithoutType", 204, {}, "", {}},
        ResponseCase{"NotFound", 404, "application/json", "{}", -1011},
        ResponseCase{"ServerErrorPage", 500, "text/html", "<html>", -1011},
        ResponseCase{"Informational", 199, "application/json", "{}", -1011},
        ResponseCase{"Redirection", 300, "application/json", "{}", -1011},
        ResponseCase{"HTML", 200, "text/html", "{}", -1016},
        ResponseCase{"NoContentType", 200, {}, "{}", -1016},
        ResponseCase{"JSONLookalike", 200, "application/jsonp", "{}", -1016},
        ResponseCase{"LatinOneHeader", 200, "text/\xe9t\xe9", "{}", -1016},
        ResponseCase{"TruncatedJSON", 200, "application/json", R"({"a":)", 3840},
        ResponseCase{"TrailingGarbage", 200, "application/json", "{} x", 3840},
        ResponseCase{"NotUTF8", 200, "application/json", "[\"\xff\"]", 3840}),
    [](const testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

// Each text in both shared lists is a JSON value followed by more bytes, such as a NUL. Every one
// must be refused with the parse code even though the value before the extra bytes is valid.
TEST(JSONResponseSerializerBytesAfterTheValueTest, AreInvalidJSON) {
    for (const auto& texts :
         {lumora::test::kTextsWithBytesAfterTheValue, lumora::test::kValuesThenANul}) {
        for (const auto& text : texts) {
            HTTPResponse response(*NSURL::URLWithString("https://example.test/"), 200);
            response.headers.setValue("application/json", "Content-Type");
            response.body = text;
            const auto object = JSONResponseSerializer().responseDocumentForResponse(response);
            ASSERT_TRUE(std::holds_alternative<NSError>(object)) << testing::PrintToString(text);
            EXPECT_EQ(std::get<NSError>(object).code, 3840);
        }
    }
}

}  // namespace
