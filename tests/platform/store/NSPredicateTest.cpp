/*
 * Tests the predicate type in four ways: parsing a narrow format of key, operator and placeholder
 * clauses joined by AND; refusing any other format with std::invalid_argument; judging a single
 * comparison against a value; and joining predicates together. Parsed clauses are checked through
 * comparisons(), which holds each clause's key, operator and bound value in format order.
 */
#include <gmock/gmock.h>

#include "platform/store/NSPredicate.h"

namespace {

using Op = NSPredicateOperatorType;

struct FormatCase {
    const char* format;
    std::vector<std::pair<std::string, Op>> expected;
};

// Lets gtest print the format string when a case fails, instead of the struct's raw bytes.
void PrintTo(const FormatCase& testCase, std::ostream* out) {
    *out << testCase.format;
}

class PredicateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PredicateFormat, ReadsEachClauseWithItsArgument) {
    const FormatCase& testCase = GetParam();
    // Argument i is the integer i, so each comparison's value shows which placeholder it was bound
    // to.
    std::vector<StoreValue> arguments;
    for (std::size_t i = 0; i < testCase.expected.size(); ++i) {
        arguments.emplace_back(static_cast<int>(i));
    }
    NSPredicate predicate = NSPredicate::predicateWithFormat(testCase.format, arguments);
    // The counts are asserted first, so the loop below never indexes past comparisons().
    ASSERT_EQ(predicate.comparisons().size(), testCase.expected.size());
    for (std::size_t i = 0; i < testCase.expected.size(); ++i) {
        EXPECT_EQ(predicate.comparisons()[i].key, testCase.expected[i].first);
        EXPECT_EQ(predicate.comparisons()[i].operatorType, testCase.expected[i].second);
        EXPECT_EQ(predicate.comparisons()[i].value, StoreValue(static_cast<int>(i)));
    }
}

// Spaces around clauses are ignored, and the spellings ==, <>, =<, =>, "and" and && are read as
// aliases.
INSTANTIATE_TEST_SUITE_P(Formats, PredicateFormat,
                         testing::Values(FormatCase{"showId = %@", {{"showId", Op::equalTo}}},
                                         FormatCase{"  showId==%@  ", {{"showId", Op::equalTo}}},
                                         FormatCase{"a != %@ AND b <> %@",
                                                    {{"a", Op::notEqualTo}, {"b", Op::notEqualTo}}},
                                         FormatCase{"a < %@ and b <= %@ && c =< %@",
                                                    {{"a", Op::lessThan},
                                                     {"b", Op::lessThanOrEqualTo},
                                                     {"c", Op::lessThanOrEqualTo}}},
                                         FormatCase{"a > %@ AND b >= %@ AND c => %@",
                                                    {{"a", Op::greaterThan},
                                                     {"b", Op::greaterThanOrEqualTo},
                                                     {"c", Op::greaterThanOrEqualTo}}}));

struct BadFormatCase {
    const char* format;
    std::vector<StoreValue> arguments;
};

void PrintTo(const BadFormatCase& testCase, std::ostream* out) {
    *out << testCase.format << " with " << testCase.arguments.size() << " arguments";
}

class BadPredicateFormat : public testing::TestWithParam<BadFormatCase> {};

TEST_P(BadPredicateFormat, IsRefused) {
    EXPECT_THROW(NSPredicate::predicateWithFormat(GetParam().format, GetParam().arguments),
                 std::invalid_argument);
}

// Refused: an empty format, too few or too many arguments, a quoted literal, OR, LIKE, a clause
// with no key, and text after the last clause.
INSTANTIATE_TEST_SUITE_P(Formats, BadPredicateFormat,
                         testing::Values(BadFormatCase{"", {}}, BadFormatCase{"showId = %@", {}},
                                         BadFormatCase{"showId = %@", {"a", "b"}},
                                         // Values never go into the format itself.
                                         BadFormatCase{"showId = 'x'", {"x"}},
                                         BadFormatCase{"showId = %@ OR a = %@", {"x", "y"}},
                                         BadFormatCase{"showId LIKE %@", {"x"}},
                                         BadFormatCase{"= %@", {"x"}},
                                         BadFormatCase{"a = %@; DROP", {"x"}}));

struct HoldsCase {
    Op op;
    StoreValue left;
    StoreValue right;
    bool expected;
};

// Prints both values and the operator's enum number when a case fails.
void PrintTo(const HoldsCase& testCase, std::ostream* out) {
    *out << testCase.left.description() << " op" << static_cast<int>(testCase.op) << " "
         << testCase.right.description();
}

class PredicateComparison : public testing::TestWithParam<HoldsCase> {};

TEST_P(PredicateComparison, FollowsSQLiteForEveryKindOfValue) {
    const HoldsCase& testCase = GetParam();
    // The comparison's value is the right-hand side, and the left is the stored value being
    // tested.
    EXPECT_EQ(NSPredicate::holds({"key", testCase.op, testCase.right}, testCase.left),
              testCase.expected)
        << testCase.left.description() << " vs " << testCase.right.description();
}

// Null equals only null, and any ordering comparison with a null is false. Strings compare by
// bytes and case matters, so B (0x42) sorts before a (0x61), and a prefix sorts before its
// extension. An integer and a double compare by value, dates compare by time, and false comes
// before true.
INSTANTIATE_TEST_SUITE_P(
    Values, PredicateComparison,
    testing::Values(HoldsCase{Op::equalTo, "a", "a", true}, HoldsCase{Op::equalTo, "a", "A", false},
                    HoldsCase{Op::equalTo, StoreValue(), StoreValue(), true},
                    HoldsCase{Op::equalTo, StoreValue(), "a", false},
                    HoldsCase{Op::notEqualTo, StoreValue(), "a", true},
                    HoldsCase{Op::notEqualTo, "a", "a", false},
                    HoldsCase{Op::lessThan, StoreValue(), "a", false},
                    HoldsCase{Op::greaterThan, "a", StoreValue(), false},
                    HoldsCase{Op::lessThan, "B", "a", true},
                    HoldsCase{Op::lessThan, "a", "ab", true},
                    HoldsCase{Op::lessThan, "\xc3\xa9", "z", false},  // bytes, not letters
                    HoldsCase{Op::equalTo, 2, 2.0, true}, HoldsCase{Op::lessThan, 2, 2.5, true},
                    HoldsCase{Op::lessThanOrEqualTo, NSDate(10), NSDate(10), true},
                    HoldsCase{Op::greaterThan, NSDate(11), NSDate(10), true},
                    HoldsCase{Op::greaterThanOrEqualTo, NSDate(9), NSDate(10), false},
                    HoldsCase{Op::equalTo, true, true, true},
                    HoldsCase{Op::lessThan, false, true, true}));

TEST(NSPredicate, AndCombinesTheComparisonsOfItsParts) {
    // The parts' comparisons are joined in order: two from the format, then c from the single
    // comparison, at index 2.
    NSPredicate combined = NSPredicate::andPredicateWithSubpredicates(
        {NSPredicate::predicateWithFormat("a = %@ AND b = %@", {1, 2}),
         NSPredicate::predicateWithComparison("c", Op::lessThan, 3)});
    ASSERT_EQ(combined.comparisons().size(), 3u);
    EXPECT_EQ(combined.comparisons()[2].key, "c");
    EXPECT_EQ(combined.comparisons()[2].value, StoreValue(3));
}

}  // namespace
