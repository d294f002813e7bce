/*
 * Checks that attributed strings keep their attributes as runs over ranges of the text, compare
 * attributes by value, and split or merge runs as text is appended and ranges are restyled.
 */
#include <gtest/gtest.h>

#include "platform/ui/NSAttributedString.h"

namespace {

// Returns attributes with only the foreground colour set.
NSTextAttributes colored(std::shared_ptr<UIColor> color) {
    NSTextAttributes attributes;
    attributes.foregroundColor = std::move(color);
    return attributes;
}

}  // namespace

TEST(NSAttributedStringTest, AttributesCoverTheWholeText) {
    NSTextAttributes attributes = colored(UIColor::whiteColor());
    attributes.paragraphStyle = NSParagraphStyle{.minimumLineHeight = 22, .maximumLineHeight = 22};
    const NSAttributedString text("Hello", attributes);
    NSRange range;
    // Index 4 is the last character of "Hello", so the range reported is the single run's, 0 to 5.
    // Index 5 lies past the end and has no attributes.
    EXPECT_TRUE(text.attributesAtIndex(4, &range).isEqual(attributes));
    EXPECT_EQ(NSMakeRange(0, 5), range);
    EXPECT_TRUE(text.attributesAtIndex(5).empty());
    EXPECT_TRUE(NSAttributedString().runs().empty());
}

TEST(NSAttributedStringTest, EqualityComparesValuesNotInstances) {
    NSTextAttributes a = colored(UIColor::colorWithRed(1, 0, 0, 1));
    a.shadow = NSShadow{UIColor::blackColor()->colorWithAlphaComponent(0.4), {1, 1}, 1};
    NSTextAttributes b = colored(UIColor::colorWithRed(1, 0, 0, 1));
    b.shadow = NSShadow{UIColor::blackColor()->colorWithAlphaComponent(0.4), {1, 1}, 1};
    EXPECT_TRUE(NSAttributedString("x", a).isEqualToAttributedString(NSAttributedString("x", b)));
    // Changing only the blur radius makes the shadows unequal, and with them the two strings.
    b.shadow->shadowBlurRadius = 2;
    EXPECT_FALSE(NSAttributedString("x", a).isEqualToAttributedString(NSAttributedString("x", b)));
}

TEST(NSAttributedStringTest, AppendingAndSettingSplitAndMergeRuns) {
    const auto red = colored(UIColor::redColor());
    const auto blue = colored(UIColor::blueColor());
    NSMutableAttributedString text("abc", red);
    text.appendAttributedString(NSAttributedString("def", red));
    ASSERT_EQ(1u, text.runs().size());

    // Blue over characters 2 and 3 cuts the single red run into three: [0,2) red, [2,4) blue,
    // [4,6) red.
    text.setAttributes(blue, NSMakeRange(2, 2));
    ASSERT_EQ(3u, text.runs().size());
    EXPECT_EQ(NSMakeRange(0, 2), text.runs()[0].range);
    EXPECT_EQ(NSMakeRange(2, 2), text.runs()[1].range);
    EXPECT_TRUE(text.runs()[1].attributes.isEqual(blue));
    EXPECT_EQ(NSMakeRange(4, 2), text.runs()[2].range);

    // A range running past the end is cut to the text; equal neighbours join.
    text.setAttributes(blue, NSMakeRange(4, 100));
    // [4,6) turns blue and joins [2,4), leaving red [0,2) and blue [2,6).
    ASSERT_EQ(2u, text.runs().size());
    EXPECT_EQ(NSMakeRange(2, 4), text.runs()[1].range);
    EXPECT_EQ("abcdef", text.string());
}
