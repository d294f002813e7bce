/*
 * Checks that QVUppercased applies full Unicode case mapping: one letter may become two, titlecase
 * digraphs map to their uppercase form, caseless scripts, digits and empty text stay as they are,
 * and bytes that are not UTF-8 are left untouched.
 */
#include "app/Helpers/QVTextFormatting.h"

#include <gtest/gtest.h>

namespace {

TEST(QVTextFormattingTest, CapitalsFollowUnicodesFullCaseMapping) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Support", "SUPPORT"},
        {"Général", "GÉNÉRAL"},
        {"straße", "STRASSE"},
        {"ǆemper", "ǄEMPER"},
        {"Справка", "СПРАВКА"},
        {"ヘルプ 1", "ヘルプ 1"},
        {"", ""},
        // Bytes that are not UTF-8 stay as they are.
        {"caf\xe9", "CAF\xe9"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(QVUppercased(test.text), test.expected) << test.text;
    }
}

}  // namespace
