#include <gtest/gtest.h>

#include "app/DataSources/QVSearchText.h"

namespace {

struct MatchCase {
    const char* name;
    const char* typed;
    bool found;
};

// Whether `typed` finds a show called `name`, as the search field would.
bool finds(const std::string& name, const std::string& typed) {
    const auto query = QVSearchText::queryFromString(typed);
    return query && query->matches(QVSearchText::normalise(name));
}

TEST(QVSearchTextTest, QueriesFindNamesWhereTheyBeginAWord) {
    const MatchCase cases[] = {
        // Word starts, case, punctuation dropped on both sides.
        {"Kate's Kitchen", "ka", true},
        {"Kate's Kitchen", "KIT", true},
        {"Kate's Kitchen", "Kate's k", true},
        {"Kate's Kitchen", "kates kitchen", true},
        {"Kate's Kitchen", "itch", false},
        {"Rock & Roll Hour", "rock roll", false},
        {"Rock & Roll Hour", "rock  roll", true},
        {"Rock & Roll Hour", " hour", true},
        {"Rock & Roll Hour", " roll", false},
        // Digits.
        {"Apollo 13", "13", true},
        {"Room 101", "10", true},
        {"Room 101", "01", false},
        // Precomposed and decomposed accents find each other; accents are not dropped.
        {"Café Society", "cafe\u0301", true},
        {"Cafe\u0301 Noir", "CAFÉ", true},
        {"Café Society", "cafe", false},
        {"Ölümsüz", "öl", true},
        // Scripts with case beyond Latin.
        {"ΟΔΥΣΣΕΙΑ", "οδυσ", true},
        {"Дикая природа", "прир", true},
        // Letters without case: Arabic and Hebrew words start after spaces…
        {"مسلسل الحب", "الحب", true},
        {"مسلسل الحب", "حب", false},
        {"שלום עולם", "עולם", true},
        // …and scripts written without spaces match from any character.
        {"東京物語", "物語", true},
        {"ครัวไทยแท้", "ไทย", true},
        {"ひらがなのうた", "のうた", true},
        {"ナルト", "ルト", true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(finds(testCase.name, testCase.typed), testCase.found)
            << '"' << testCase.typed << "\" in \"" << testCase.name << '"';
    }
}

TEST(QVSearchTextTest, ShortPunctuationOrBlankStringsMakeNoQuery) {
    for (const char* typed : {"", "k", "é", "!!", "  ", "\t\n", "'&", "\u3000\u3000"}) {
        EXPECT_FALSE(QVSearchText::queryFromString(typed).has_value()) << '"' << typed << '"';
    }
    // Two UTF-16 units: a character beyond the basic plane is long enough alone.
    EXPECT_EQ(QVSearchText::utf16Length("𝄞"), 2u);
    EXPECT_EQ(QVSearchText::utf16Length("日本"), 2u);
    EXPECT_TRUE(QVSearchText::queryFromString("日本").has_value());
}

TEST(QVSearchTextTest, NormalisingKeepsLettersMarksDigitsAndSpaces) {
    EXPECT_EQ(QVSearchText::normalise("Kate's Kitchen!"), "kates kitchen");
    EXPECT_EQ(QVSearchText::normalise("Rock & Roll"), "rock  roll");
    EXPECT_EQ(QVSearchText::normalise("Cafe\u0301"), "café");
    EXPECT_EQ(QVSearchText::normalise("ﾃﾞｼﾞﾀﾙ 2"), "ﾃﾞｼﾞﾀﾙ 2");
    EXPECT_EQ(QVSearchText::normalise("नमस्ते"), "नमस्ते");
    EXPECT_EQ(QVSearchText::normalise("\xff\xfe"), "");
    EXPECT_TRUE(QVSearchText::isBlank(" \t\u2028"));
    EXPECT_FALSE(QVSearchText::isBlank(" a "));
}

}  // namespace
