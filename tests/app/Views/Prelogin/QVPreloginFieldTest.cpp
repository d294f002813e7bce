/*
 * Tests for the prelogin form row in each of its three types: email, password and birth year. They
 * cover how each type sets up its text field and state icons, and how focus changes move the state
 * and send the value to the delegate. They also cover the birth-year picker and its year list
 * under a fixed clock, and how the return key follows weak next-responder links. The fixture
 * builds each row inside a key window and wires it to a RecordingStep, which logs every value
 * report and every return-key hand-off.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "app/Views/Prelogin/UITextField+QVNextResponder.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

// A step that records what its rows report and moves the focus along their links when told to.
class RecordingStep : public QVPreloginFieldDelegate {
  public:
    // With movesFocus false the step declines every hand-off, which lets a test see what the row
    // does by itself.
    explicit RecordingStep(bool movesFocus = true) : movesFocus_(movesFocus) {}

    void didChangeValueForField(UITextField& textField, const std::string& newValue) override {
        reports.push_back({textField.tag, newValue});
    }
    // Logs the tag, then focuses the linked next field if there is one. It returns true even when
    // there is no next field, so the row treats the hand-off as handled.
    bool activateNextFieldForField(UITextField& textField) override {
        if (!movesFocus_) {
            return false;
        }
        returned.push_back(textField.tag);
        if (const auto next = qvNextResponder(textField)) {
            next->becomeFirstResponder();
        }
        return true;
    }

    struct Report {
        long tag;
        std::string value;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    std::vector<long> returned;

  private:
    bool movesFocus_;
};

class QVPreloginFieldTest : public UITest {
  protected:
    // Nibs are registered before any row is made, and a visible key window is needed so that text
    // fields can become first responder.
    QVPreloginFieldTest() {
        QVRegisterNibs();
        window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window_->makeKeyAndVisible();
    }
    // Hides the window again so it does not stay visible once the test is over.
    ~QVPreloginFieldTest() override { window_->setHidden(true); }

    // Each row is placed 40 points lower per tag, and its tag is what the step records, which lets
    // a test tell rows apart.
    std::shared_ptr<QVPreloginField> row(QVPreloginFieldType type, long tag = 0) {
        auto field = QVBaseView::make<QVPreloginField>(CGRectMake(0, 40.0 * tag, 320, 64));
        window_->addSubview(field);
        field->setupWithImageFor(type);
        field->setTag(tag);
        field->delegate = step;
        return field;
    }

    std::shared_ptr<RecordingStep> step = std::make_shared<RecordingStep>();
    std::shared_ptr<UIWindow> window_;
};

// State indices 0, 1 and 2 are cast to the state enum, so the names in `states` must follow the
// enum's order. For example, a password row in the third state expects "ic_incorrect_password".
TEST_F(QVPreloginFieldTest, EachTypeConfiguresItsFieldAndShowsItsStateIcons) {
    struct Case {
        QVPreloginFieldType type;
        const char* stem;
        bool secure;
        bool editActions;
        UIKeyboardType keyboard;
    };
    for (const Case& c :
         {Case{QVPreloginFieldType::Email, "email", false, true, UIKeyboardType::EmailAddress},
          Case{QVPreloginFieldType::Password, "password", true, true, UIKeyboardType::Default},
          Case{QVPreloginFieldType::Birthday, "birthday", false, false, UIKeyboardType::Default}}) {
        SCOPED_TRACE(c.stem);
        const auto field = row(c.type);
        const auto text = field->textField();
        EXPECT_EQ(text->secureTextEntry, c.secure);
        EXPECT_EQ(text->canPerformEditActions, c.editActions);
        EXPECT_EQ(text->keyboardType, c.keyboard);
        EXPECT_TRUE(text->attributedPlaceholder().has_value());
        EXPECT_EQ(field->fieldType(), c.type);
        const auto icon = field->fieldImageView.lock();
        const char* states[] = {"normal", "completed", "incorrect"};
        for (unsigned state = 0; state < 3; ++state) {
            field->setState(static_cast<QVPreloginFieldState>(state));
            const std::string name = std::string("ic_") + states[state] + "_" + c.stem;
            EXPECT_EQ(field->imageNameForState(field->state()), name);
            ASSERT_NE(icon->image(), nullptr) << name;
        }
        // Removes the row so the rows made in later iterations do not pile up in the shared
        // window.
        field->removeFromSuperview();
    }
}

// Taking focus posts the tap notification once and moves an Incorrect row to Completed. Ending the
// edit reports the value together with the row's tag.
TEST_F(QVPreloginFieldTest, EditingMovesTheStateAndReportsTheValueWhenItEnds) {
    const auto field = row(QVPreloginFieldType::Email, 4);
    int taps = 0;
    auto observation = NSNotificationCenter::defaultCenter().observe(
        kQVPreloginFieldWasTapped, nullptr, [&](const NSNotification&) { ++taps; });
    const auto text = field->textField();

    field->setState(QVPreloginFieldState::Incorrect);
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(field->state(), QVPreloginFieldState::Completed);
    text->insertText("a@b.co");
    text->resignFirstResponder();
    EXPECT_EQ(field->state(), QVPreloginFieldState::Completed);
    EXPECT_EQ(step->reports.back(), (RecordingStep::Report{4, "a@b.co"}));

    text->becomeFirstResponder();
    // Ending the edit with empty text returns the row to Normal, and the empty value is still
    // reported.
    text->setText("");
    text->resignFirstResponder();
    EXPECT_EQ(field->state(), QVPreloginFieldState::Normal);
    EXPECT_EQ(step->reports.back(), (RecordingStep::Report{4, ""}));
}

// What the field shows after each kind of typed change, and what the step is told.
TEST_F(QVPreloginFieldTest, TypedChangesReportWhatTheFieldShows) {
    struct Case {
        const char* name;
        QVPreloginFieldType type;
        std::string before;
        // The caret is a location and a length, so a length of 0 is an insertion point and a
        // non-zero length is a selection.
        NSRange caret;
        std::function<void(UITextField&)> edit;
        std::string shown;
        std::optional<std::string> reported;
    };
    // The caret location of 4 in "zoë" lies past the two-byte last character, so the locations
    // count bytes. A single backspace removes both bytes of that character. Birth-year rows refuse
    // typing and pasting, so their text is unchanged and nothing is reported.
    const std::vector<Case> cases = {
        {"backspace at the end",
         QVPreloginFieldType::Password,
         "secret",
         {6, 0},
         [](UITextField& f) { f.deleteBackward(); },
         "secre",
         "secre"},
        {"backspace in the middle",
         QVPreloginFieldType::Password,
         "secret",
         {3, 0},
         [](UITextField& f) { f.deleteBackward(); },
         "seret",
         "seret"},
        {"backspace of the only character",
         QVPreloginFieldType::Email,
         "a",
         {1, 0},
         [](UITextField& f) { f.deleteBackward(); },
         "",
         ""},
        {"backspace of the first character",
         QVPreloginFieldType::Email,
         "ab",
         {1, 0},
         [](UITextField& f) { f.deleteBackward(); },
         "b",
         "b"},
        {"backspace of a selection",
         QVPreloginFieldType::Email,
         "abcd",
         {1, 2},
         [](UITextField& f) { f.deleteBackward(); },
         "ad",
         "ad"},
        {"backspace of a two-byte character",
         QVPreloginFieldType::Email,
         "zoë",
         {4, 0},
         [](UITextField& f) { f.deleteBackward(); },
         "zo",
         "zo"},
        {"typing in the middle",
         QVPreloginFieldType::Email,
         "ab",
         {1, 0},
         [](UITextField& f) { f.insertText("x"); },
         "axb",
         "axb"},
        {"pasting over a selection",
         QVPreloginFieldType::Email,
         "me@old.com",
         {3, 3},
         [](UITextField& f) { f.paste("new"); },
         "me@new.com",
         "me@new.com"},
        {"typing in a birth year",
         QVPreloginFieldType::Birthday,
         "1990",
         {4, 0},
         [](UITextField& f) { f.insertText("1"); },
         "1990",
         std::nullopt},
        {"pasting in a birth year",
         QVPreloginFieldType::Birthday,
         "1990",
         {4, 0},
         [](UITextField& f) { f.paste("2001"); },
         "1990",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto field = row(c.type);
        const auto text = field->textField();
        text->setText(c.before);
        text->becomeFirstResponder();
        text->setSelectedTextRange(c.caret);
        // Clears the reports made while the text was set and the field focused, so that only the
        // edit under test is counted.
        step->reports.clear();
        c.edit(*text);
        EXPECT_EQ(text->text(), c.shown);
        if (c.reported) {
            // Every accepted edit must produce exactly one report, and its value must equal what
            // the field shows.
            ASSERT_EQ(step->reports.size(), 1u);
            EXPECT_EQ(step->reports.back().value, *c.reported);
        } else {
            EXPECT_TRUE(step->reports.empty());
        }
        text->resignFirstResponder();
        field->removeFromSuperview();
    }
}

TEST_F(QVPreloginFieldTest, ABirthYearRowOffersNoEditMenuAndKeepsItsCaretAtTheEnd) {
    const auto field = row(QVPreloginFieldType::Birthday);
    const auto text = field->textField();
    // A birth-year row has no selection before it is focused. Once focused, its keyboard is
    // replaced by the year picker with an accessory bar.
    EXPECT_EQ(text->selectedTextRange(), std::nullopt);
    text->becomeFirstResponder();
    EXPECT_EQ(text->inputView(), field->yearPickerView());
    EXPECT_NE(text->inputAccessoryView(), nullptr);
    text->setSelectedTextRange({0, 2});
    // Any selection that is asked for collapses to an insertion point after the last character.
    EXPECT_EQ(text->selectedTextRange(), (NSRange{text->text().size(), 0}));
    for (UIEditAction action : {UIEditAction::Cut, UIEditAction::Copy, UIEditAction::Paste,
                                UIEditAction::Select, UIEditAction::SelectAll}) {
        EXPECT_FALSE(text->canPerformAction(action));
    }
    // A password row keeps the platform's menu, minus copying a secret.
    const auto password = row(QVPreloginFieldType::Password, 1)->textField();
    password->setText("secret");
    password->becomeFirstResponder();
    EXPECT_TRUE(password->canPerformAction(UIEditAction::Paste));
    EXPECT_TRUE(password->canPerformAction(UIEditAction::SelectAll));
}

// The list starts three years before the clock's year and counts down to 1900. At 2016 that gives
// 2013 to 1900, which is 2013 − 1900 + 1 = 114 entries.
TEST_F(QVPreloginFieldTest, TheYearListIsGregorianAndEndsIn1900) {
    // 1 June 2016.
    clock().clock().set(1464739200);
    const auto years = row(QVPreloginFieldType::Birthday)->birthYearData();
    ASSERT_EQ(years.size(), 114u);
    EXPECT_EQ(years.front(), "2013");
    EXPECT_EQ(years.back(), "1900");

    // A clock set before 1903 leaves no year to offer rather than a list running backwards.
    clock().clock().set(-2208988800);  // 1 January 1900
    EXPECT_TRUE(row(QVPreloginFieldType::Birthday, 1)->birthYearData().empty());
}

// With the clock at 2016 the default is 1986. That is row 27 of the list, because the list starts
// at 2013 and 2013 − 1986 = 27.
TEST_F(QVPreloginFieldTest, TheFirstFocusOfAnEmptyBirthYearShowsTheYearThirtyYearsBack) {
    clock().clock().set(1464739200);  // 2016
    const auto field = row(QVPreloginFieldType::Birthday, 7);
    const auto text = field->textField();
    text->becomeFirstResponder();
    EXPECT_EQ(text->text(), "1986");
    EXPECT_EQ(field->yearPickerView()->selectedRowInComponent(0), 27);
    // Row 3 is 2013 − 3 = 2010. Spinning updates the text right away but reports nothing until
    // editing ends.
    ASSERT_TRUE(field->yearPickerView()->spinToRow(3, 0));
    EXPECT_EQ(text->text(), "2010");
    EXPECT_TRUE(step->reports.empty());
    text->resignFirstResponder();
    EXPECT_EQ(step->reports.back(), (RecordingStep::Report{7, "2010"}));

    // Focused again, the year kept is not replaced.
    text->becomeFirstResponder();
    EXPECT_EQ(text->text(), "2010");
}

// Row 27 does not exist in a three-year list, so the last row is selected.
TEST_F(QVPreloginFieldTest, AShortYearListSelectsItsLastYearInsteadOfRow27) {
    clock().clock().set(-2051222400);  // 1 January 1905: 1902 and 1901 and 1900
    const auto field = row(QVPreloginFieldType::Birthday);
    ASSERT_EQ(field->birthYearData().size(), 3u);
    field->textField()->becomeFirstResponder();
    EXPECT_EQ(field->textField()->text(), "1900");
}

// Text set before setup is matched in the picker. "2000" sits at row 2013 − 2000 = 13.
TEST_F(QVPreloginFieldTest, ARowAlreadyHoldingAYearShowsItInThePicker) {
    clock().clock().set(1464739200);  // 2016
    auto field = QVBaseView::make<QVPreloginField>(CGRectMake(0, 0, 320, 64));
    field->textField()->setText("2000");
    field->setupWithImageFor(QVPreloginFieldType::Birthday);
    EXPECT_EQ(field->yearPickerView()->selectedRowInComponent(0), 13);
}

// Lookup passes over disabled fields. With the second field disabled, the first field's return
// hands focus to the third. Only one hand-off is logged, tagged 1.
TEST_F(QVPreloginFieldTest, TheReturnKeyMovesAlongTheChainSkippingDisabledFields) {
    const auto first = row(QVPreloginFieldType::Email, 1)->textField();
    const auto second = row(QVPreloginFieldType::Password, 2)->textField();
    const auto third = row(QVPreloginFieldType::Email, 3)->textField();
    setQvNextResponder(*first, second);
    setQvNextResponder(*second, third);
    EXPECT_EQ(first->returnKeyType, UIReturnKeyType::Next);
    EXPECT_FALSE(first->enablesReturnKeyAutomatically);

    second->setEnabled(false);
    first->becomeFirstResponder();
    first->insertText("\n");
    EXPECT_EQ(step->returned, std::vector<long>{1});
    EXPECT_TRUE(third->isFirstResponder());
    EXPECT_EQ(qvNextResponder(*third), nullptr);

    // A loop of disabled fields ends instead of going round for ever.
    setQvNextResponder(*third, second);
    EXPECT_EQ(qvNextResponder(*third), nullptr);
    third->setEnabled(false);
    EXPECT_EQ(qvNextResponder(*first), nullptr);
}

// Two fields link to each other, yet releasing the last owner of the second field still frees it.
// So a link does not keep its target alive, and lookup then finds nothing.
TEST_F(QVPreloginFieldTest, LinksAreWeak) {
    const auto first = std::make_shared<UITextField>();
    auto second = std::make_shared<UITextField>();
    setQvNextResponder(*first, second);
    setQvNextResponder(*second, first);
    std::weak_ptr<UITextField> watched = second;
    second.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(qvNextResponder(*first), nullptr);
}

// Both with no delegate and with a delegate that declines the hand-off, the return key makes the
// field resign.
TEST_F(QVPreloginFieldTest, WithoutAStepThatMovesTheFocusTheReturnKeyEndsEditing) {
    for (bool hasDelegate : {false, true}) {
        SCOPED_TRACE(hasDelegate);
        const auto field = row(QVPreloginFieldType::Email);
        auto passive = std::make_shared<RecordingStep>(false);
        field->delegate = hasDelegate ? passive : std::shared_ptr<RecordingStep>();
        const auto text = field->textField();
        text->becomeFirstResponder();
        text->insertText("\n");
        EXPECT_FALSE(text->isFirstResponder());
        field->removeFromSuperview();
    }
}

// The constant is read from the nib before setup. Setup then scales it by 0.7 on a small phone and
// leaves it unchanged on a regular one.
TEST_F(QVPreloginFieldTest, OnASmallPhoneTheSpaceAboveTheFieldShrinks) {
    for (const auto& [profile, factor] :
         {std::pair{smallPhone(), 0.7}, std::pair{regularPhone(), 1.0}}) {
        DeviceProfileScope device(profile);
        auto field = QVBaseView::make<QVPreloginField>(CGRectMake(0, 0, 320, 64));
        const auto top = field->floatingFieldTopConstraint.lock();
        const CGFloat nib = top->constant();
        field->setupWithImageFor(QVPreloginFieldType::Email);
        EXPECT_DOUBLE_EQ(top->constant(), nib * factor);
    }
}

}  // namespace
