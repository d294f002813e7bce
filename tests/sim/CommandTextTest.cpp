/*
 * Checks the parsers that turn command text into numbers and the excerpt that shortens long text
 * for messages. Each table row pairs a text with the value CommandText::number or
 * CommandText::integer must answer, or nothing when the text must be refused. The excerpt cases
 * check the cut at 80 characters, counted as whole characters rather than bytes.
 */
#include "sim/CommandText.h"

#include <limits>

#include <gtest/gtest.h>

namespace lumora::sim {
namespace {

// With the range 0 to 3600, "3600.5" and "-1" fall just outside it and "1e308" parses but is far
// above it, while spaces around a number pass and trailing text, hex or a doubled sign does not.
TEST(CommandTextTest, ANumberIsWholeAndInItsRange) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},   {" 2 ", 2}, {"+3", 3},     {"-0", 0},     {"3600", 3600}, {"1e3", 1000},
        {"3600.5", {}}, {"-1", {}}, {"1e308", {}}, {"1e400", {}}, {"inf", {}},    {"nan", {}},
        {"", {}},       {"2s", {}}, {"2 3", {}},   {"0x10", {}},  {"+-1", {}},    {"--1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandText::number(c.text, 0, 3600), c.value) << c.text;
    }
}

// The bounds are int's own limits, so "2147483648" is one past the largest accepted value.
TEST(CommandTextTest, AnIntegerIsWholeAndInItsRange) {
    const long least = std::numeric_limits<int>::min();
    const long most = std::numeric_limits<int>::max();
    const struct {
        const char* text;
        std::optional<long> value;
    } cases[] = {
        {"17", 17},
        {"-32", -32},
        {"2147483647", most},
        {"2147483648", {}},
        {"1e300", {}},
        {"1.5", {}},
        {"99999999999999999999999", {}},
        {"", {}},
        {"12abc", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandText::integer(c.text, least, most), c.value) << c.text;
    }
}

TEST(CommandTextTest, AnExcerptKeepsTheFirst80CharactersWhole) {
    EXPECT_EQ(CommandText::excerpt("short"), "short");
    EXPECT_EQ(CommandText::excerpt(std::string(80, 'a')), std::string(80, 'a'));
    EXPECT_EQ(CommandText::excerpt(std::string(10'000'000, 'a')), std::string(80, 'a') + "…");
    // 80 two-byte characters, then more: never half a character.
    std::string accents;
    for (int count = 0; count < 90; ++count) {
        accents += "é";
    }
    // Each "é" is two bytes, so 80 whole characters end at byte 160.
    EXPECT_EQ(CommandText::excerpt(accents), accents.substr(0, 160) + "…");
    EXPECT_EQ(CommandText::quoted(std::string(81, 'b')), "\"" + std::string(80, 'b') + "…\"");
}

}  // namespace
}  // namespace lumora::sim
