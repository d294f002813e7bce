/*
 * Table tests for parsing CSS text into colours, lengths and font sizes, and for a small style
 * sheet whose matching declaration sets come back in cascade order. A null colour or an empty
 * optional marks text the parser rejects.
 */
#include <gmock/gmock.h>

#include "platform/ui/CSSStyleSheet.h"
#include "platform/ui/CSSValue.h"

namespace {

TEST(CSSValueTest, ColoursInEveryWrittenForm) {
    struct Case {
        const char* text;
        std::optional<UIColor::RGBA> expected;
    };
    // Hex and rgb() forms agree: 0x66 is 102 and 102/255 is 0.4, so #FF0066 and rgb(255, 0, 102)
    // give the same colour. Colour names ignore case, and surrounding spaces are dropped.
    const std::vector<Case> cases = {
        {"#fff", UIColor::RGBA{1, 1, 1, 1}},
        {" #FF0066 ", UIColor::RGBA{1, 0, 0.4, 1}},
        {"rgb(255, 0, 102)", UIColor::RGBA{1, 0, 0.4, 1}},
        {"rgba(0,0,0,0.4)", UIColor::RGBA{0, 0, 0, 0.4}},
        {"rgb(100%, 0%, 0%)", UIColor::RGBA{1, 0, 0, 1}},
        {"Navy", UIColor::RGBA{0, 0, 128 / 255.0, 1}},
        {"transparent", UIColor::RGBA{0, 0, 0, 0}},
        {"#ff00", std::nullopt},
        {"#ggg", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"rgb(a, b, c)", std::nullopt},
        {"chartreuse-ish", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto color = CSSValue::color(c.text);
        // A null result must match exactly the cases expected to fail. Channels are fractions, so
        // they are compared within a tolerance.
        ASSERT_EQ(color != nullptr, c.expected.has_value());
        if (color) {
            EXPECT_NEAR(color->rgba().red, c.expected->red, 1e-9);
            EXPECT_NEAR(color->rgba().green, c.expected->green, 1e-9);
            EXPECT_NEAR(color->rgba().blue, c.expected->blue, 1e-9);
            EXPECT_NEAR(color->rgba().alpha, c.expected->alpha, 1e-9);
        }
    }
}

TEST(CSSValueTest, LengthsAndFontSizes) {
    struct Case {
        const char* text;
        std::optional<CGFloat> length;    // with an em of 20 and 200 for 100%
        std::optional<CGFloat> fontSize;  // with a parent of 20
    };
    // 9pt is 12px at four px to three pt, and 2rem gives 32 whatever em is passed. 50% is 100 of
    // the 200 for a length but 10 of the parent's 20 for a font size. 0 and -4px are lengths but
    // not font sizes, a bare 12 is neither, and keywords such as large are font sizes only.
    const std::vector<Case> cases = {
        {"12px", 12, 12},
        {"9pt", 12, 12},
        {"1.5em", 30, 30},
        {"2rem", 32, 32},
        {"50%", 100, 10},
        {"0", 0, std::nullopt},
        {"-4px", -4, std::nullopt},
        {"12", std::nullopt, std::nullopt},
        {"large", std::nullopt, 18},
        {"smaller", std::nullopt, 20 * 5.0 / 6.0},
        {"px", std::nullopt, std::nullopt},
        {"1.5 em", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSSValue::length(c.text, 20, 200), c.length);
        EXPECT_EQ(CSSValue::fontSize(c.text, 20), c.fontSize);
    }
}

// Supported selectors here are types, #id, .class and descendant chains. The group that holds a
// child combinator, a pseudo-class and * adds nothing to any element, and the at-rule is skipped.
TEST(CSSStyleSheetTest, RulesApplyBySpecificityThenOrder) {
    const auto sheet = CSSStyleSheet::parse(R"(
        #faq p { color: id }
        p.note { color: class }
        div p { color: descendant }
        p { color: type; margin: 1px }
        p { color: later-type }
        ul > p, p:hover, * { color: unsupported }
        @font-face { font-family: X; src: url(x) }
        p, em { font-style: italic }
    )");
    // Collects the color value of each matching declaration set, in the order that matching
    // returns them.
    const auto colours = [&sheet](const std::vector<CSSElement>& path) {
        std::vector<std::string> found;
        for (const auto* declarations : sheet.matching(path)) {
            if (declarations->count("color")) {
                found.push_back(declarations->at("color"));
            }
        }
        return found;
    };
    EXPECT_THAT(colours({{"p", "", {}}}), testing::ElementsAre("type", "later-type"));
    // The path runs from the outermost ancestor to the element itself, each given as tag, id and
    // classes. Results rise by specificity: type, then type with an ancestor, then class, then id.
    // Of two equal rules, the later one comes last.
    EXPECT_THAT(colours({{"section", "faq", {}}, {"div", "", {}}, {"p", "", {"x", "note"}}}),
                testing::ElementsAre("type", "later-type", "descendant", "class", "id"));
    // em matches only the italic rule, which sets no color.
    EXPECT_THAT(colours({{"em", "", {}}}), testing::IsEmpty());
    // Reading goes on after the at-rule.
    const auto em = sheet.matching({{"em", "", {}}});
    ASSERT_EQ(em.size(), 1u);
    EXPECT_EQ(em[0]->at("font-style"), "italic");
}

}  // namespace
