#include "shared/Categories/NSString+QVValidation.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(NSStringQVValidationTest, TextIsPresentWhenSomethingButWhiteSpaceIsLeft) {
    const struct {
        std::optional<std::string> text;
        bool expected;
    } cases[] = {
        {std::nullopt, false},
        {"", false},
        {" \t\r\n\v\f", false},
        {"\u00a0\u3000\u2028\u2029\u0085\u2003", false},  // Unicode spaces and line breaks
        {" a ", true},
        {"\n\nx\n", true},
        {"\u00e9", true},
        {"\u200b", true},  // a zero-width space is a format character, not white space
        {"\xff", true},    // a stray byte is still something
        {" \xe2\x80", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNotNullOrEmpty(c.text), c.expected) << c.text.value_or("<absent>");
        if (c.text) {
            EXPECT_EQ(isNotNullOrEmpty(*c.text), c.expected) << *c.text;
        }
    }
    EXPECT_FALSE(isNotNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isNotNullOrEmpty("x"));
}

}  // namespace
