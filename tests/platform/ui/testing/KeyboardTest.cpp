/*
 * Drives text entry and dragging through the Keyboard and Finger helpers against the shared
 * fixture window plus one text field, and checks what reaches delegates and targets. FieldRecorder
 * is both the field's delegate and the target of its editing-changed event, so its one call list
 * shows the order of questions and notifications. Each typing call returns a TypingOutcome that
 * says whether the focused text changed and, if not, why. A tap must focus the field before typing
 * is taken.
 */
#include "platform/ui/testing/Keyboard.h"

#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/TimeDriver.h"
#include "tests/platform/ui/testing/UITestingFixture.h"

namespace {

// Records what a field's delegate is asked and what its editing-changed action sends.
struct FieldRecorder : UITextFieldDelegate {
    std::vector<std::string> calls;

    // Accepts every change and logs the range as location+length, followed by the replacement text
    // in quotes.
    bool shouldChangeCharactersInRange(UITextField&, NSRange range,
                                       const std::string& replacement) override {
        calls.push_back("change " + std::to_string(range.location) + "+" +
                        std::to_string(range.length) + " \"" + replacement + "\"");
        return true;
    }
    bool textFieldShouldReturn(UITextField&) override {
        calls.push_back("return");
        return true;
    }
    void editingChanged() { calls.push_back("editing changed"); }
};

// Turns down every proposed change, so typing can never alter a field that uses it.
struct RefusingDelegate : UITextFieldDelegate {
    bool shouldChangeCharactersInRange(UITextField&, NSRange, const std::string&) override {
        return false;
    }
};

struct ScrollRecorder : UIScrollViewDelegate {
    std::vector<std::string> calls;
    void scrollViewWillBeginDragging(UIScrollView&) override { calls.push_back("will begin"); }
    void scrollViewDidEndDragging(UIScrollView&, bool) override { calls.push_back("did end"); }
};

class KeyboardTest : public UITestingFixture {
  protected:
    void SetUp() override {
        UITestingFixture::SetUp();
        // The field spans y 320 to 360, clear of the panel (200 to 300) and the Later label (400
        // to 424), so a tap at its centre lands on the field alone.
        field_ = std::make_shared<UITextField>(CGRect{{20, 320}, {300, 40}});
        field_->delegate = recorder_;
        field_->addTarget(recorder_, &FieldRecorder::editingChanged, UIControlEventEditingChanged);
        window_->addSubview(field_);
    }

    ManualClockScope clock_;
    std::shared_ptr<FieldRecorder> recorder_ = std::make_shared<FieldRecorder>();
    std::shared_ptr<UITextField> field_;
};

TEST_F(KeyboardTest, ATapFocusesTheFieldAndTypingGoesThroughItsDelegate) {
    // Nothing is focused yet, so there is no text input to take the keys.
    EXPECT_EQ(Keyboard::type("x"), TypingOutcome::NoTextInput);

    ASSERT_EQ(Finger::tapView(*field_), TapOutcome::Delivered);
    ASSERT_TRUE(field_->isFirstResponder());
    EXPECT_EQ(Keyboard::type("Hé"), TypingOutcome::Taken);
    EXPECT_EQ(Keyboard::pressDelete(), TypingOutcome::Taken);
    EXPECT_EQ(Keyboard::pressReturn(), TypingOutcome::Taken);

    EXPECT_EQ(field_->text(), "H");
    // é takes two bytes in UTF-8, so the delete removes range 1+2 after H and leaves "H". Each
    // accepted change is followed by one editing-changed call.
    EXPECT_EQ(recorder_->calls,
              (std::vector<std::string>{"change 0+0 \"Hé\"", "editing changed", "change 1+2 \"\"",
                                        "editing changed", "return"}));
}

// Typing counts only when the focused input's text changed.
TEST_F(KeyboardTest, TypingThatChangesNothingSaysWhy) {
    struct Case {
        const char* name;
        const char* text;
        bool withPicker;
        bool delegateRefuses;
        bool selectsAll;
        TypingOutcome outcome;
        const char* textAfter;
    };
    const Case cases[] = {
        {"taken", "1984", false, false, false, TypingOutcome::Taken, "ab1984"},
        {"over a selection", "x", false, false, true, TypingOutcome::Taken, "x"},
        {"a picker instead of keys", "99999999999999999999", true, false, false,
         TypingOutcome::NoKeys, "ab"},
        {"refused by the delegate", "12a", false, true, false, TypingOutcome::Refused, "ab"},
        {"the same text over a selection", "ab", false, false, true, TypingOutcome::Refused, "ab"},
        {"nothing to type", "", false, false, false, TypingOutcome::Refused, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is focused with becomeFirstResponder rather than a tap, so its frame
        // overlapping the Play button does not matter.
        auto field = std::make_shared<UITextField>(CGRect{{20, 100}, {300, 40}});
        window_->addSubview(field);
        auto refusing = std::make_shared<RefusingDelegate>();
        if (c.delegateRefuses) {
            field->delegate = refusing;
        }
        if (c.withPicker) {
            field->setInputView(std::make_shared<UIView>(CGRect{{0, 0}, {375, 216}}));
        }
        // Every case starts from "ab", which is what textAfter shows when nothing was taken.
        field->setText("ab");
        ASSERT_TRUE(field->becomeFirstResponder());
        if (c.selectsAll) {
            // Selecting both characters makes the typed text replace them. Replacing "ab" with
            // "ab" changes nothing, so that case is Refused.
            field->setSelectedTextRange({0, 2});
        }

        EXPECT_EQ(Keyboard::type(c.text), c.outcome);
        EXPECT_EQ(field->text(), c.textAfter);
        // Removed so that the next case's field does not pile onto this one in the window.
        field->removeFromSuperview();
    }
}

TEST_F(KeyboardTest, ADragRunsTheScrollViewsDelegateSequence) {
    auto scrollView = std::make_shared<UIScrollView>(CGRect{{0, 380}, {375, 200}});
    // Content five times the view's height leaves room to scroll the 150 points dragged.
    scrollView->setContentSize({375, 1000});
    auto delegate = std::make_shared<ScrollRecorder>();
    scrollView->setDelegate(delegate);
    window_->addSubview(scrollView);

    ASSERT_EQ(Finger::drag(*scrollView, {0, -150}), TapOutcome::Delivered);
    // Lets the end of the drag run on the manual clock before the log and offset are read. The
    // offset is only required to exceed 100, below the 150 dragged.
    TimeDriver::advance(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will begin", "did end"}));
    EXPECT_GT(scrollView->contentOffset().y, 100);

    scrollView->setHidden(true);
    // A hidden view gets no drag, and the outcome says so.
    EXPECT_EQ(Finger::drag(*scrollView, {0, 150}), TapOutcome::Hidden);
}

}  // namespace
