/*
 * Tests UILabel's text handling. Label-wide settings such as alignment and colour are written into
 * every run of attributed text, and plain text takes the label's font and colour. A null text
 * clears the label, and the intrinsic size wraps according to the line count and the preferred
 * width.
 */
#include <gmock/gmock.h>

#include "platform/ui/UILabel.h"

TEST(UILabelTest, LabelPropertiesApplyOverTheWholeAttributedText) {
    NSTextAttributes style;
    style.font = UIFont::systemFontOfSize(15);
    style.foregroundColor = UIColor::whiteColor();
    style.paragraphStyle = NSParagraphStyle{.minimumLineHeight = 15, .maximumLineHeight = 15};
    NSMutableAttributedString text("Try ", style);
    NSTextAttributes bold = style;
    bold.font = UIFont::boldSystemFontOfSize(15);
    text.appendAttributedString(NSAttributedString("again", bold));

    const auto label = std::make_shared<UILabel>();
    label->setAttributedText(text);
    label->setTextAlignment(NSTextAlignment::Center);
    ASSERT_TRUE(label->attributedText());
    const auto& runs = label->attributedText()->runs();
    // Two runs, one for each appended piece. Both gain the centre alignment while keeping the
    // fixed line height of the shared paragraph style, and the second keeps its bold font.
    ASSERT_EQ(2u, runs.size());
    for (const auto& run : runs) {
        EXPECT_EQ(NSTextAlignment::Center, run.attributes.paragraphStyle->alignment);
        EXPECT_EQ(15, run.attributes.paragraphStyle->maximumLineHeight);
    }
    EXPECT_EQ("HelveticaNeue-Bold", runs[1].attributes.font->fontName());
    EXPECT_EQ("Try again", label->text());

    label->setTextColor(UIColor::redColor());
    // A colour set on the label afterwards overrides the colour in every run, the bold one
    // included.
    EXPECT_EQ(UIColor::redColor(), label->attributedText()->runs()[1].attributes.foregroundColor);
}

TEST(UILabelTest, PlainTextTakesTheLabelsAttributesAndNilClearsIt) {
    const auto label = std::make_shared<UILabel>();
    EXPECT_FALSE(label->userInteractionEnabled);
    label->setTextColor(UIColor::blueColor());
    label->setText("Hello");
    const auto attributes = label->attributedText()->attributesAtIndex(0);
    EXPECT_EQ(UIColor::blueColor(), attributes.foregroundColor);
    // The font size is 17 points when no font was set on the label.
    EXPECT_EQ(17, attributes.font->pointSize());
    label->setText(std::nullopt);
    EXPECT_FALSE(label->text());
    // A label with no text sizes to zero whatever size it is offered.
    EXPECT_EQ(CGSizeZero, label->sizeThatFits({100, 100}));
}

TEST(UILabelTest, MultiLineLabelsWrapToTheirWidth) {
    const auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 50, 0));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("abcdefghijklmnopqrst");  // 20 characters of 5 points
    // On one line, 20 characters of 5 points give a width of 100, and each line is 12 high.
    EXPECT_EQ(CGSizeMake(100, 12), label->intrinsicContentSize());
    label->numberOfLines = 0;
    // With unlimited lines the text wraps at the label's width of 50: 100 / 50 gives 2 lines, 24
    // high.
    EXPECT_EQ(CGSizeMake(50, 24), label->intrinsicContentSize());
    label->numberOfLines = 1;
    label->preferredMaxLayoutWidth = 25;
    label->numberOfLines = 3;
    // The preferred width of 25 wins over the frame: 100 / 25 would need 4 lines, capped at 3, so
    // the height is 36.
    EXPECT_EQ(CGSizeMake(25, 36), label->intrinsicContentSize());
}
