#include "platform/foundation/JsonText.h"

#include <gmock/gmock.h>

#include "tests/platform/foundation/TextsAfterAJsonValue.h"

using namespace lumora::test;
using testing::HasSubstr;

TEST(JsonTextTest, RefusesAnythingButWhiteSpaceAfterTheValue) {
    for (const auto& texts : {kTextsWithBytesAfterTheValue, kValuesThenANul}) {
        for (const auto& text : texts) {
            SCOPED_TRACE(testing::PrintToString(text));
            const auto read = JsonText::read(text);
            EXPECT_TRUE(read.value.is_discarded());
            EXPECT_FALSE(read.problem.empty());
            EXPECT_TRUE(JsonText::parse(text).is_discarded());
        }
    }
    EXPECT_THAT(JsonText::read(std::string("[1]\0", 4)).problem, HasSubstr("NUL byte at offset 3"));
}

TEST(JsonTextTest, ReadsOneValueWithWhiteSpaceAround) {
    EXPECT_EQ(JsonText::parse(" \t\r\n{\"a\": [1, \"x\"]} \n"), (nlohmann::json{{"a", {1, "x"}}}));
    EXPECT_EQ(JsonText::parse("123"), 123);
    // An escaped NUL is text like any other.
    EXPECT_EQ(JsonText::parse(R"("a\u0000b")"), std::string("a\0b", 3));
    EXPECT_TRUE(JsonText::parse("").is_discarded());
}

TEST(JsonTextTest, RefusesNestingBeyondTheGivenDepthBeforeBuildingIt) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + "1" +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_FALSE(JsonText::read(nested(32), 32).value.is_discarded());
    const auto deep = JsonText::read(nested(33), 32);
    EXPECT_TRUE(deep.tooDeep);
    EXPECT_TRUE(deep.value.is_discarded());
    EXPECT_THAT(deep.problem, HasSubstr("32"));
    // Far deeper than any stack would take, were it built and then copied or printed.
    EXPECT_TRUE(JsonText::read(nested(100000), 32).tooDeep);
    EXPECT_FALSE(JsonText::read(nested(40), 64).tooDeep);
    // Every reading holds to a depth: a file or an answer can't be nested without end either.
    EXPECT_FALSE(JsonText::parse(nested(JsonText::kMaximumDepth)).is_discarded());
    EXPECT_TRUE(JsonText::parse(nested(JsonText::kMaximumDepth + 1)).is_discarded());
    EXPECT_TRUE(JsonText::read(nested(50000)).tooDeep);
}
