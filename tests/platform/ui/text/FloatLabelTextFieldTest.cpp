/*
 * Tests a text field whose placeholder also serves as a small label that fades in above typed
 * text. floatingField puts one in the key window with a gray resting label color and a blue active
 * color, then empties the animation record. The tests drive the field through focus changes,
 * typing and deleting, text set in code, and style setters. They check the label's alpha,
 * position, color and font, and the text rect beneath it.
 */
#include <gmock/gmock.h>

#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIViewAnimation.h"
#include "tests/platform/ui/text/TextTestSupport.h"

namespace {

class FloatLabelTextFieldTest : public TextInputTest {
  protected:
    std::shared_ptr<FloatLabelTextField> floatingField() {
        auto textField = std::make_shared<FloatLabelTextField>(CGRectMake(0, 0, 280, 44));
        window_->addSubview(textField);
        textField->setPlaceholder("E-mail");
        textField->setFloatingLabelTextColor(UIColor::grayColor());
        textField->setFloatingLabelActiveTextColor(UIColor::blueColor());
        // Cleared after setup so that recorded() holds only animations started by each test's own
        // steps, which the tests count as exactly one or two.
        UIViewAnimation::clearRecorded();
        return textField;
    }

  private:
    std::shared_ptr<UIWindow> window_ = keyWindow();
};

TEST_F(FloatLabelTextFieldTest, ThePlaceholderFloatsUpWhenTextIsTypedAndSinksWhenItIsGone) {
    const auto textField = floatingField();
    const auto& label = textField->floatingLabel();
    EXPECT_EQ(label->text(), "E-mail");
    EXPECT_EQ(label->alpha(), 0);
    // Captured before focus and typing: typing must push the text rect below the label, and
    // deleting the only character must restore exactly this rect.
    const CGRect restingText = textField->textRectForBounds(textField->bounds());

    ASSERT_TRUE(textField->becomeFirstResponder());
    EXPECT_TRUE(label->textColor()->isEqual(*UIColor::blueColor()));
    textField->insertText("a");

    EXPECT_TRUE(textField->isFloatingLabelShown());
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(label->frame().origin.y, 0);
    // One typed character starts exactly one 0.3-second animation that touches the label; deleting
    // it back to empty adds a second.
    ASSERT_EQ(UIViewAnimation::recorded().size(), 1u);
    EXPECT_EQ(UIViewAnimation::recorded()[0].duration, 0.3);
    EXPECT_TRUE(UIViewAnimation::recorded()[0].changed(*label));
    // The text moves below the label.
    EXPECT_GT(textField->textRectForBounds(textField->bounds()).origin.y, restingText.origin.y);

    textField->deleteBackward();
    EXPECT_FALSE(textField->isFloatingLabelShown());
    EXPECT_EQ(label->alpha(), 0);
    EXPECT_EQ(UIViewAnimation::recorded().size(), 2u);
    EXPECT_EQ(textField->textRectForBounds(textField->bounds()), restingText);

    ASSERT_TRUE(textField->resignFirstResponder());
    EXPECT_TRUE(label->textColor()->isEqual(*UIColor::grayColor()));
}

TEST_F(FloatLabelTextFieldTest, TextSetInCodeOutsideEditingFloatsTheLabelAtOnce) {
    const auto textField = floatingField();
    textField->setText("someone@example.com");
    EXPECT_EQ(textField->floatingLabel()->alpha(), 1);
    EXPECT_TRUE(UIViewAnimation::recorded().empty());

    // Text set while the field is not editing floats the label without animating; this flag makes
    // the clearing to nullopt animate anyway, giving the single recorded animation.
    textField->animateEvenIfNotFirstResponder = true;
    textField->setText(std::nullopt);
    EXPECT_EQ(textField->floatingLabel()->alpha(), 0);
    EXPECT_EQ(UIViewAnimation::recorded().size(), 1u);
}

TEST_F(FloatLabelTextFieldTest, TheLabelTakesItsFontAndAClearBackgroundFromTheStyle) {
    const auto textField = floatingField();
    textField->setFloatingLabelFont(UIFont::systemFontOfSize(11, UIFontWeightLight));
    textField->floatingLabel()->setBackgroundColor(UIColor::clearColor());
    textField->setTextColor(UIColor::blackColor());

    EXPECT_EQ(textField->floatingLabel()->font()->pointSize(), 11);
    EXPECT_TRUE(textField->floatingLabel()->backgroundColor()->isEqual(*UIColor::clearColor()));
    // Swapping in an attributed placeholder must update the label's text while keeping the
    // 11-point font set earlier.
    textField->setAttributedPlaceholder(NSAttributedString("Password"));
    EXPECT_EQ(textField->floatingLabel()->text(), "Password");
    EXPECT_EQ(textField->floatingLabel()->font()->pointSize(), 11);
}

}  // namespace
