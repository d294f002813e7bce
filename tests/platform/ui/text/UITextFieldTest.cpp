/*
 * Tests a one-line text field by driving it as input would: taking and giving up the focus,
 * typing, backspace, paste, the clear button, touches, drawing and the passing of time. The
 * TextInputTest fixture provides `field()` to make a field, `delegateOf()` to reach the recording
 * delegate that answers the field's questions, `log` to collect delegate calls and control events
 * in the order they happen, and `advance()` to step time. Each test compares that log, the field's
 * text, its drawn calls or its caret with what is expected. Most cases clear the log after taking
 * the focus, so only the step under test is compared.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIBarButtonItem.h"
#include "tests/platform/ui/RecordingContext.h"
#include "tests/platform/ui/text/TextTestSupport.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Adds nothing to TextInputTest; every helper and the shared log come from it.
class UITextFieldTest : public TextInputTest {};

TEST_F(UITextFieldTest, EditingAFieldCallsTheDelegateAndSendsEventsInOrder) {
    const auto textField = field();
    ASSERT_TRUE(textField->becomeFirstResponder());
    EXPECT_TRUE(textField->isEditing());
    textField->insertText("a");
    textField->insertText("\n");
    ASSERT_TRUE(textField->resignFirstResponder());

    // Each delegate "should" comes before its "did" and before the matching control event. The
    // typed "\n" is not inserted: it asks shouldReturn and sends didEndOnExit, which is why the
    // text ends as "a".
    EXPECT_THAT(log, ElementsAre("shouldBegin", "didBegin", "event didBegin",
                                 "shouldChange 0+0 'a'", "event changed", "shouldReturn",
                                 "event didEndOnExit", "shouldEnd", "didEnd", "event didEnd"));
    EXPECT_FALSE(textField->isEditing());
    EXPECT_EQ(textField->text(), "a");
}

// Only typed changes reach should-change and send editing-changed; text set in code is silent.
TEST_F(UITextFieldTest, EditingChangedComesOnlyFromTypedChanges) {
    // One scenario: `initial` is set before the field takes the focus, `act` gets the field and
    // its delegate so it can make the delegate refuse, and `expectedLog` holds only what happens
    // after the focus is taken.
    struct Case {
        const char* name;
        std::string initial;
        std::function<void(UITextField&, RecordingFieldDelegate&)> act;
        std::vector<std::string> expectedLog;
        std::string expectedText;
    };
    // A should-change entry reads location+length 'replacement', in byte offsets. For example,
    // "ab" with the caret at its end gives 2+0, and "hello" with {1, 3} selected replaces "ell" to
    // give "hEo". Backspace over "café" gives 3+2, because é takes two bytes in UTF-8.
    const std::vector<Case> cases = {
        {"text set in code", "old", [](UITextField& f, auto&) { f.setText("new"); }, {}, "new"},
        {"nothing set in code",
         "old",
         [](UITextField& f, auto&) { f.setText(std::nullopt); },
         {},
         ""},
        {"attributed text set in code",
         "old",
         [](UITextField& f, auto&) { f.setAttributedText(NSAttributedString("styled")); },
         {},
         "styled"},
        {"typed",
         "ab",
         [](UITextField& f, auto&) { f.insertText("cd"); },
         {"shouldChange 2+0 'cd'", "event changed"},
         "abcd"},
        {"typed but refused",
         "ab",
         [](UITextField& f, RecordingFieldDelegate& d) {
             d.allowChange = false;
             f.insertText("cd");
         },
         {"shouldChange 2+0 'cd'"},
         "ab"},
        {"typed over a selection",
         "hello",
         [](UITextField& f, auto&) {
             // Selects from byte 1 for 3 bytes, so the inserted "E" replaces the selection and is
             // not added at the caret.
             f.setSelectedTextRange({1, 3});
             f.insertText("E");
         },
         {"shouldChange 1+3 'E'", "event changed"},
         "hEo"},
        {"backspace",
         "abc",
         [](UITextField& f, auto&) { f.deleteBackward(); },
         {"shouldChange 2+1 ''", "event changed"},
         "ab"},
        {"backspace over a two-byte character",
         "caf\u00e9",
         [](UITextField& f, auto&) { f.deleteBackward(); },
         {"shouldChange 3+2 ''", "event changed"},
         "caf"},
        {"backspace refused",
         "abc",
         [](UITextField& f, RecordingFieldDelegate& d) {
             d.allowChange = false;
             f.deleteBackward();
         },
         {"shouldChange 2+1 ''"},
         "abc"},
        {"backspace with nothing before the caret",
         "",
         [](UITextField& f, auto&) { f.deleteBackward(); },
         {},
         ""},
        {"paste",
         "ab",
         [](UITextField& f, auto&) { EXPECT_TRUE(f.paste("xy")); },
         {"shouldChange 2+0 'xy'", "event changed"},
         "abxy"},
        {"clear button",
         "ab",
         [](UITextField& f, auto&) {
             // Sets a clear-button mode so that the tap has a button to hit; the refused case
             // below uses Always and shows the delegate's refusal in that mode too.
             f.clearButtonMode = UITextFieldViewMode::WhileEditing;
             EXPECT_TRUE(f.tapClearButton());
         },
         {"shouldClear", "event changed"},
         ""},
        {"clear button refused",
         "ab",
         [](UITextField& f, RecordingFieldDelegate& d) {
             f.clearButtonMode = UITextFieldViewMode::Always;
             d.allowClear = false;
             EXPECT_FALSE(f.tapClearButton());
         },
         {"shouldClear"},
         "ab"},
    };
    // Each case gets a new field, so no text, selection or delegate setting carries over from the
    // previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto textField = field();
        textField->setText(c.initial);
        ASSERT_TRUE(textField->becomeFirstResponder());
        // Clears the begin-editing entries, so that expectedLog compares only what `act` caused.
        log.clear();
        c.act(*textField, delegateOf(*textField));
        EXPECT_EQ(log, c.expectedLog);
        EXPECT_EQ(textField->text(), c.expectedText);
        log.clear();
    }
}

// The delegate carries out a one-character deletion itself inside should-change and then refuses.
// The nested deleteBackward must apply without asking again, and the outer refusal must not undo
// it.
TEST_F(UITextFieldTest, ADelegateThatDeletesBackwardItselfIsNotAskedAgain) {
    const auto textField = field();
    textField->setText("secret");
    ASSERT_TRUE(textField->becomeFirstResponder());
    // As a sign-in row does: carry out a one-character deletion itself and refuse the change.
    delegateOf(*textField).onChange = [](UITextField& f, NSRange range, const std::string& text) {
        if (range.length == 1 && text.empty()) {
            f.deleteBackward();
            return false;
        }
        return true;
    };
    log.clear();

    // "secret" with the caret at its end asks 5+1. The nested call deletes and sends one changed
    // event, and the refusal drops only the outer change, so one character goes, not two.
    textField->deleteBackward();

    EXPECT_THAT(log, ElementsAre("shouldChange 5+1 ''", "event changed"));
    EXPECT_EQ(textField->text(), "secre");
}

TEST_F(UITextFieldTest, RefusingToBeginOrEndKeepsTheFocusWhereItWas) {
    const auto textField = field();
    // A refused begin must leave the field without the focus and must not bring up the shared
    // keyboard.
    delegateOf(*textField).allowBegin = false;
    EXPECT_FALSE(textField->becomeFirstResponder());
    EXPECT_FALSE(textField->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    delegateOf(*textField).allowBegin = true;
    ASSERT_TRUE(textField->becomeFirstResponder());
    delegateOf(*textField).allowEnd = false;
    EXPECT_FALSE(textField->resignFirstResponder());
    EXPECT_TRUE(textField->isEditing());

    // Another field of the window cannot take the focus from it either.
    const auto other = field(std::dynamic_pointer_cast<UIWindow>(textField->window()));
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_TRUE(textField->isFirstResponder());

    // Ending editing by force does not ask.
    log.clear();
    // Passing true forces the end, so shouldEnd is not asked but didEnd and its event are still
    // sent.
    EXPECT_TRUE(textField->window()->endEditing(true));
    EXPECT_THAT(log, ElementsAre("didEnd", "event didEnd"));
    EXPECT_FALSE(textField->isFirstResponder());
}

TEST_F(UITextFieldTest, ATapOnTheFieldFocusesItAndADragAwayDoesNot) {
    const auto textField = field();
    // A touch that ends 295 points below where it began is a drag, and the field stays unfocused
    // and logs nothing; a touch that ends one point off still counts as a tap.
    textField->touchesBegan({5, 5});
    textField->touchesMoved({5, 300});
    textField->touchesEnded({5, 300});
    EXPECT_FALSE(textField->isFirstResponder());

    textField->touchesBegan({5, 5});
    textField->touchesEnded({6, 5});
    EXPECT_TRUE(textField->isFirstResponder());
    EXPECT_THAT(log, ElementsAre("shouldBegin", "didBegin", "event didBegin"));
}

TEST_F(UITextFieldTest, ADisabledFieldCannotBecomeFirstResponder) {
    const auto textField = field();
    textField->setEnabled(false);
    // A disabled field refuses before asking its delegate, so even shouldBegin is missing from the
    // log.
    EXPECT_FALSE(textField->becomeFirstResponder());
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(UITextFieldTest, SecureEntryShowsBulletsAndOffersNothingToCopy) {
    const auto textField = field();
    textField->secureTextEntry = true;
    textField->setText("p\u00e4ss");
    ASSERT_TRUE(textField->becomeFirstResponder());
    ASSERT_TRUE(textField->selectAll());

    // One bullet for each character, not each byte: "päss" is five bytes in UTF-8 but four
    // bullets. `text()` still returns what was set.
    EXPECT_EQ(textField->displayedText(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(textField->text(), "p\u00e4ss");
    // With secure entry, copy and cut are refused even with everything selected; paste still
    // works.
    EXPECT_FALSE(textField->canPerformAction(UIEditAction::Copy));
    EXPECT_FALSE(textField->canPerformAction(UIEditAction::Cut));
    EXPECT_TRUE(textField->canPerformAction(UIEditAction::Paste));

    textField->secureTextEntry = false;
    EXPECT_EQ(textField->displayedText(), "p\u00e4ss");
    EXPECT_TRUE(textField->canPerformAction(UIEditAction::Copy));
}

// A one-line field lays its text out unwrapped, so nothing is cut at a break: while editing its
// end shows, where the caret blinks; otherwise its start, clipped at the field's edge.
TEST_F(UITextFieldTest, ATextWiderThanTheFieldShowsItsEndWhileEditingAndItsStartOtherwise) {
    const auto textField = field();
    textField->setFont(UIFont::systemFontOfSize(10));
    // 48 characters of 5 points each in a 200-point field.
    const std::string text = "someone.with.a.long.name@lumora-example.test.abc";
    textField->setText(text);
    {
        RecordingContext context;
        textField->drawRect(textField->bounds(), context);
        // Not editing: the text starts at x 0 and is clipped to the field. Its rect sits at y 9,
        // which is (30 - 12) / 2, so the 12-point line is centred in the 30-point-high field.
        EXPECT_THAT(context.calls,
                    ElementsAre("save", "clip [0,0 200x30]",
                                "text \"" + text + "\" [0,9 242x12] lines 1", "restore"));
    }
    EXPECT_EQ(textField->caretRect(), CGRectZero);

    ASSERT_TRUE(textField->becomeFirstResponder());
    textField->layoutIfNeeded();
    {
        RecordingContext context;
        textField->drawRect(textField->bounds(), context);
        // Editing: x is -40, that is 200 - 240, so the text ends at the field's right edge where
        // the caret is.
        EXPECT_THAT(context.calls,
                    ElementsAre("save", "clip [0,0 200x30]",
                                "text \"" + text + "\" [-40,9 242x12] lines 1", "restore"));
    }
    // The caret is 2 points wide and sits at 198, so it ends at the field's edge instead of
    // reaching past it.
    EXPECT_EQ(textField->caretRect(), CGRectMake(198, 9, 2, 12));

    // Short text: the caret follows its last character.
    textField->setText("ab");
    textField->layoutIfNeeded();
    // "ab" is 10 points wide at this font, so the caret follows it at x 10.
    EXPECT_EQ(textField->caretRect(), CGRectMake(10, 9, 2, 12));
    ASSERT_TRUE(textField->resignFirstResponder());
    EXPECT_EQ(textField->caretRect(), CGRectZero);
}

// The caret blinks, shown for the first half of each second; a keystroke (typed or deleted)
// shows it solid again and starts its blink from there.
TEST_F(UITextFieldTest, AKeystrokeShowsTheCaretSolidAndRestartsItsBlink) {
    const auto textField = field();
    ASSERT_TRUE(textField->becomeFirstResponder());
    textField->layoutIfNeeded();
    std::shared_ptr<CALayer> caret;
    // Finds the caret among the field's sublayers by matching its frame to caretRect().
    for (const auto& layer : textField->layer()->sublayers()) {
        if (layer->frame() == textField->caretRect()) {
            caret = layer;
        }
    }
    ASSERT_TRUE(caret);
    // Reads the presentation layer, so what counts is the opacity being shown at that moment.
    const auto shown = [&] { return caret->presentation().opacity > 0.5F; };
    EXPECT_TRUE(shown());
    // Moves to 0.7 s, in the second half of the blink second, where the caret is hidden.
    advance(0.7);
    EXPECT_FALSE(shown());

    for (const auto& keystroke : std::vector<std::function<void()>>{
             [&] { textField->insertText("a"); }, [&] { textField->deleteBackward(); }}) {
        keystroke();
        EXPECT_TRUE(shown());
        // After each keystroke the caret stays shown through 0.45 s and is hidden by 0.55 s, so
        // the blink restarted at the keystroke. The further 0.2 s leaves it hidden before the next
        // keystroke, so that keystroke again has to show it.
        advance(0.45);
        EXPECT_TRUE(shown());
        advance(0.1);
        EXPECT_FALSE(shown());
        advance(0.2);
    }
}

TEST_F(UITextFieldTest, PlaceholdersTakeTheFieldsFontAndAGrey) {
    const auto textField = field();
    textField->setFont(UIFont::systemFontOfSize(20));
    textField->setPlaceholder("E-mail");
    ASSERT_TRUE(textField->attributedPlaceholder());
    // Attributes at index 0, that is, on the first character of the built placeholder.
    const auto attributes = textField->attributedPlaceholder()->attributesAtIndex(0);
    EXPECT_EQ(attributes.font->pointSize(), 20);
    // The placeholder takes the field's 20-point font and a fixed grey of white 0.7.
    EXPECT_TRUE(attributes.foregroundColor->isEqual(*UIColor::colorWithWhite(0.7, 1)));
    EXPECT_EQ(textField->placeholder(), "E-mail");

    // Clearing the attributed placeholder clears the plain one as well.
    textField->setAttributedPlaceholder(std::nullopt);
    EXPECT_EQ(textField->placeholder(), std::nullopt);
}

TEST_F(UITextFieldTest, TheAccessoryToolbarsDoneItemEndsEditing) {
    const auto textField = field();
    // The item's target is the field and its action is resignFirstResponder, so sending the action
    // ends editing.
    const auto done = std::make_shared<UIBarButtonItem>(
        "Done", UIBarButtonItemStyle::Done, textField, &UIResponder::resignFirstResponder);
    ASSERT_TRUE(textField->becomeFirstResponder());

    EXPECT_TRUE(done->sendAction());

    EXPECT_FALSE(textField->isFirstResponder());
}

TEST_F(UITextFieldTest, LeftAndRightViewsShowByTheirModes) {
    const auto textField = field();
    const auto icon = std::make_shared<UIView>(CGRectMake(0, 0, 20, 20));
    textField->setLeftView(icon);
    // UnlessEditing: the 20-point icon shows and moves the text rect to x 20 while the field is
    // not editing. While editing, the icon is hidden and the text starts at 0.
    textField->leftViewMode = UITextFieldViewMode::UnlessEditing;
    textField->layoutIfNeeded();
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(textField->textRectForBounds(textField->bounds()).origin.x, 20);

    ASSERT_TRUE(textField->becomeFirstResponder());
    textField->layoutIfNeeded();
    EXPECT_TRUE(icon->isHidden());
    EXPECT_EQ(textField->textRectForBounds(textField->bounds()).origin.x, 0);
}

}  // namespace
