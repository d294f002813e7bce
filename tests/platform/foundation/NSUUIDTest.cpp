/*
 * Checks UUIDs in two ways. Random ones must be version 4 and written in upper case. Parsing
 * accepts either case, but only in the hyphenated 8-4-4-4-12 hex form.
 */
#include "platform/foundation/NSUUID.h"

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(NSUUIDTest, RandomIdentifiersAreVersion4InUpperCaseText) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string text = NSUUID::UUID().UUIDString();
        // The fixed 4 is the version digit, and 8 to B is the variant digit.
        EXPECT_THAT(text,
                    testing::MatchesRegex(
                        "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
        seen.insert(text);
    }
    // All 64 strings must differ.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(NSUUIDTest, ParsesEitherCaseAndWritesUpperCase) {
    const auto uuid = NSUUID::makeWithUUIDString("6b29fc40-ca47-1067-b31d-00dd010662da");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->UUIDString(), "6B29FC40-CA47-1067-B31D-00DD010662DA");
    // Bytes follow the order of the text, with the first hex pair at index 0.
    EXPECT_EQ(uuid->bytes()[0], 0x6B);
    EXPECT_EQ(uuid->bytes()[15], 0xDA);
    // Writing the UUID and parsing it again gives an equal value.
    EXPECT_EQ(NSUUID::makeWithUUIDString(uuid->UUIDString()), uuid);
}

TEST(NSUUIDTest, RefusesTextNotInTheFiveGroupForm) {
    for (const char* text :
         {"", "6B29FC40CA471067B31D00DD010662DA", "6B29FC40-CA47-1067-B31D-00DD010662D",
          "6B29FC40-CA47-1067-B31D-00DD010662DAA", "6B29FC4-0CA47-1067-B31D-00DD010662DA",
          "6B29FC40-CA47-1067-B31D-00DD010662DG", "{6B29FC40-CA47-1067-B31D-00DD010662D}"}) {
        EXPECT_EQ(NSUUID::makeWithUUIDString(text), std::nullopt) << text;
    }
}

}  // namespace
