/*
 * Checks QVIntegerValue's two conversions. fromText skips leading whitespace, reads an optional
 * sign and digits, and stops at the first other character, giving 0 when no digit comes first.
 * fromNumber truncates a double toward zero. Both clamp to the target type's limits instead of
 * wrapping, and fromNumber turns NaN into 0. The last test picks narrower and unsigned targets
 * through fromNumber's template argument and expects each to clamp at its own range.
 */
#include "shared/Helpers/QVIntegerValue.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// These are the expected results for the cases that saturate.
constexpr long kMax = std::numeric_limits<long>::max();
constexpr long kMin = std::numeric_limits<long>::min();

struct TextCase {
    std::string text;
    long expected;
};

void PrintTo(const TextCase& testCase, std::ostream* out) {
    *out << "\"" << testCase.text << "\"";
}

class QVIntegerValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(QVIntegerValueTextTest, ReadsTheLeadingInteger) {
    EXPECT_EQ(QVIntegerValue::fromText(GetParam().text), GetParam().expected);
}

// "1.9" stops at the dot and gives 1, "12 34" stops at the space and gives 12, and "-" has no
// digit and gives 0. Where long is 64 bits, "9223372036854775808" is one past kMax and still reads
// kMax.
INSTANTIATE_TEST_SUITE_P(
    QVIntegerValue, QVIntegerValueTextTest,
    testing::Values(TextCase{"120", 120}, TextCase{" \n 42abc", 42}, TextCase{"-7", -7},
                    TextCase{"+8", 8}, TextCase{"1.9", 1}, TextCase{"abc", 0}, TextCase{"", 0},
                    TextCase{"-", 0}, TextCase{"12 34", 12}, TextCase{"9223372036854775807", kMax},
                    TextCase{"9223372036854775808", kMax}, TextCase{"-9223372036854775808", kMin},
                    TextCase{"-99999999999999999999", kMin}));

struct NumberCase {
    double number;
    long expected;
};

void PrintTo(const NumberCase& testCase, std::ostream* out) {
    *out << testCase.number;
}

class QVIntegerValueNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(QVIntegerValueNumberTest, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(QVIntegerValue::fromNumber(GetParam().number), GetParam().expected);
}

// ±1e300 and ±infinity lie beyond any long, so they clamp to kMax or kMin rather than being cast
// out of range.
INSTANTIATE_TEST_SUITE_P(
    QVIntegerValue, QVIntegerValueNumberTest,
    testing::Values(NumberCase{120, 120}, NumberCase{1.9, 1}, NumberCase{-1.9, -1},
                    NumberCase{std::nan(""), 0}, NumberCase{1e300, kMax}, NumberCase{-1e300, kMin},
                    NumberCase{std::numeric_limits<double>::infinity(), kMax},
                    NumberCase{-std::numeric_limits<double>::infinity(), kMin}));

// Service numbers go into narrower integers too: each saturates at its own range.
TEST(QVIntegerValueNarrowTest, SaturatesAtTheIntegersOwnRange) {
    constexpr auto kInt32Max = std::numeric_limits<int32_t>::max();
    constexpr auto kInt32Min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(1e308), kInt32Max);
    // 2147483648.0 is one past the int32 maximum and clamps to it. 2147483647.9 truncates to
    // exactly the maximum. At the low end, -2147483648.9 truncates to the minimum and
    // -2147483649.0 clamps to it.
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(2147483648.0), kInt32Max);
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(2147483647.9), kInt32Max);
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(-2147483648.9), kInt32Min);
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(-2147483649.0), kInt32Min);
    EXPECT_EQ(QVIntegerValue::fromNumber<int32_t>(-1e308), kInt32Min);
    // For unsigned targets, -0.5 truncates to 0 and -1e308 clamps to 0.
    EXPECT_EQ(QVIntegerValue::fromNumber<uint32_t>(-0.5), 0U);
    EXPECT_EQ(QVIntegerValue::fromNumber<uint32_t>(-1e308), 0U);
    EXPECT_EQ(QVIntegerValue::fromNumber<uint64_t>(1e300), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(QVIntegerValue::fromNumber<std::size_t>(std::nan("")), 0U);
}

}  // namespace
