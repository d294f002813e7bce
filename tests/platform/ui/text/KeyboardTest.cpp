/*
 * Tests the on-screen keyboard: the frame it announces per device, orientation, traits and input
 * views, the timing of its show and hide notifications, and its own window of tappable keys. It
 * also checks how focus, scroll views, several windows and the responder chain interact with the
 * keyboard. Fields come from TextInputTest::field, so delegate answers and control events land in
 * log, while KeyboardRecorder writes each keyboard notification to keyboardLog as name, end-frame
 * y and height. Time moves only through advance, so tests step through the show and the hide
 * explicitly. Taps go through the application's hit testing and the first gesture recognizer of
 * the hit view.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIKeyboardKeysView.h"
#include "platform/ui/UIKeyboardWindow.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "tests/platform/ui/text/TextTestSupport.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class KeyboardTest : public TextInputTest {
  protected:
    // A fresh keyboard raised for a new field of `type`, and its keys once it has risen.
    std::pair<std::shared_ptr<UITextField>, std::shared_ptr<UIKeyboardKeysView>> raiseKeys(
        UIKeyboardType type) {
        // Resetting first gives each call a hidden keyboard; advance(0.3) outlasts the 0.25-second
        // show so the keys exist. Null keys mean the keyboard has no window.
        UIKeyboard::shared().reset();
        const auto textField = field();
        textField->keyboardType = type;
        textField->becomeFirstResponder();
        advance(0.3);
        const auto window = UIKeyboard::shared().window();
        return {textField, window ? window->keys() : nullptr};
    }

    KeyboardRecorder keyboard{keyboardLog};
    Log keyboardLog;
};

struct OneColumn : UIPickerViewDataSource {
    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long) override { return 5; }
};

TEST_F(KeyboardTest, TheKeyboardsFrameFollowsTheDeviceTheTraitsAndTheInputViews) {
    struct Case {
        const char* name;
        DeviceProfile profile;
        std::function<void(UITextField&)> configure;
        CGFloat expectedHeight;
    };
    // Landscape is the portrait profile with width and height swapped; the expected heights show a
    // phone's keyboard shrinking in landscape but a pad's growing.
    DeviceProfile phoneLandscape = DeviceProfile::phone();
    std::swap(phoneLandscape.screenSize.width, phoneLandscape.screenSize.height);
    DeviceProfile padLandscape = DeviceProfile::pad();
    std::swap(padLandscape.screenSize.width, padLandscape.screenSize.height);
    const auto none = [](UITextField&) {};
    // Heights are keys plus the bar above them, e.g. 216 + 42 on a phone. A number pad, secure
    // entry or no autocorrection drops the bar and leaves 216, an accessory adds its own height,
    // and an input view replaces keys and bar, so picker plus toolbar is 216 + 44.
    const std::vector<Case> cases = {
        {"phone", DeviceProfile::phone(), none, 216 + 42},
        {"phone, landscape", phoneLandscape, none, 162 + 32},
        {"pad", DeviceProfile::pad(), none, 264 + 49},
        {"pad, landscape", padLandscape, none, 352 + 46},
        {"phone, number pad", DeviceProfile::phone(),
         [](UITextField& f) { f.keyboardType = UIKeyboardType::NumberPad; }, 216},
        {"phone, secure", DeviceProfile::phone(), [](UITextField& f) { f.secureTextEntry = true; },
         216},
        {"phone, no autocorrection", DeviceProfile::phone(),
         [](UITextField& f) { f.autocorrectionType = UITextAutocorrectionType::No; }, 216},
        {"phone, accessory toolbar", DeviceProfile::phone(),
         [](UITextField& f) {
             f.setInputAccessoryView(std::make_shared<UIView>(CGRectMake(0, 0, 375, 40)));
         },
         216 + 42 + 40},
        {"pad, picker and toolbar", DeviceProfile::pad(),
         [](UITextField& f) {
             f.setInputView(std::make_shared<UIPickerView>());
             f.setInputAccessoryView(std::make_shared<UIView>(CGRectMake(0, 0, 768, 44)));
         },
         216 + 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is installed before the reset and before the field is made, so the keyboard
        // and the new window both use the case's screen.
        DeviceProfile::install(c.profile);
        UIKeyboard::shared().reset();
        const auto textField = field();
        c.configure(*textField);
        // Cleared after setup so that the log holds only the show this focus triggers.
        keyboardLog.clear();

        ASSERT_TRUE(textField->becomeFirstResponder());

        const CGSize screen = c.profile.screenSize;
        // Traced for the phone: a 667-point screen less 258 gives "willShow 409+258".
        const std::string end =
            std::to_string(static_cast<long>(screen.height - c.expectedHeight)) + "+" +
            std::to_string(static_cast<long>(c.expectedHeight));
        EXPECT_THAT(keyboardLog, ElementsAre("willShow " + end));
        EXPECT_EQ(CGRectValue(keyboard.lastUserInfo[UIKeyboardFrameEndUserInfoKey]),
                  CGRectMake(0, screen.height - c.expectedHeight, screen.width, c.expectedHeight));
        // The begin frame starts at the screen's bottom edge, so the keyboard rises from just off
        // screen.
        EXPECT_EQ(CGRectValue(keyboard.lastUserInfo[UIKeyboardFrameBeginUserInfoKey]).origin.y,
                  screen.height);
        EXPECT_EQ(keyboard.lastUserInfo[UIKeyboardAnimationDurationUserInfoKey], 0.25);
        EXPECT_EQ(keyboard.lastUserInfo[UIKeyboardAnimationCurveUserInfoKey], 7);
        // Ending editing between cases lets the next case raise the keyboard from hidden.
        textField->endEditing(true);
    }
}

TEST_F(KeyboardTest, DidShowAndDidHideFollowTheAnimation) {
    const auto textField = field();
    ASSERT_TRUE(textField->becomeFirstResponder());
    // willShow is posted at once, but didShow waits for the end of the 0.25-second animation: at
    // 0.2 seconds only willShow is logged, at 0.25 both are.
    advance(0.2);
    EXPECT_THAT(keyboardLog, ElementsAre("willShow 409+258"));
    advance(0.05);
    EXPECT_THAT(keyboardLog, ElementsAre("willShow 409+258", "didShow 409+258"));
    EXPECT_TRUE(UIKeyboard::shared().isVisible());

    keyboardLog.clear();
    ASSERT_TRUE(textField->resignFirstResponder());
    EXPECT_THAT(keyboardLog, IsEmpty()) << "the hide waits for the end of the turn";
    // advance(0) runs the end-of-turn work, which posts willHide with the end frame at the
    // screen's bottom, 667.
    advance(0);
    EXPECT_THAT(keyboardLog, ElementsAre("willHide 667+258"));
    advance(0.25);
    EXPECT_THAT(keyboardLog, ElementsAre("willHide 667+258", "didHide 667+258"));
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

// The key of `keys` showing `title`, in screen coordinates, tapped as a finger does: through the
// window stack's hit-testing and the tap recognizer of the view it lands on.
bool tapKey(const UIKeyboardKeysView& keys, const std::string& title) {
    for (const auto& key : keys.keys()) {
        if (key.title != title) {
            continue;
        }
        // Key frames are in the keys view's coordinates; converting to the null view gives the
        // screen point that the application-wide hitTest takes.
        const CGPoint point =
            keys.convertPointToView({CGRectGetMidX(key.frame), CGRectGetMidY(key.frame)}, nullptr);
        const auto hit = UIApplication::sharedApplication().hitTest(point);
        // A miss, or a hit view without recognizers, counts as a failed tap rather than an error.
        if (!hit || hit->gestureRecognizers().empty()) {
            return false;
        }
        return hit->gestureRecognizers().front()->recognize(
            hit->convertPointFromView(point, nullptr));
    }
    // Also false when no key shows the title.
    return false;
}

std::vector<std::string> keyTitles(const UIKeyboardKeysView& keys) {
    std::vector<std::string> titles;
    for (const auto& key : keys.keys()) {
        titles.push_back(key.title);
    }
    return titles;
}

TEST_F(KeyboardTest, TheKeyboardIsDrawnInItsOwnWindowAboveTheAppAndItsKeysType) {
    const auto textField = field();
    textField->keyboardType = UIKeyboardType::EmailAddress;
    ASSERT_TRUE(textField->becomeFirstResponder());
    advance(0.3);
    const auto window = UIKeyboard::shared().window();
    ASSERT_TRUE(window);
    // The keyboard window is last in the application's list, so it is on top, yet it is not key,
    // so focus stays with the app's window.
    EXPECT_EQ(UIApplication::sharedApplication().windows().back(), window);
    EXPECT_EQ(window->band()->frame(), UIKeyboard::shared().frame());
    EXPECT_FALSE(window->isKeyWindow());
    const auto keys = window->keys();
    ASSERT_TRUE(keys);
    EXPECT_THAT(keyTitles(*keys), testing::IsSupersetOf({"q", "m", "@", ".", "space", "return"}));

    // Shift capitalizes only the next letter, and delete removes the '.', so these taps type "A@b
    // ".
    for (const char* title : {"⇧", "a", "@", "b", ".", "⌫", "space"}) {
        EXPECT_TRUE(tapKey(*keys, title)) << title;
    }
    EXPECT_EQ(textField->text(), "A@b ");
    // Above the keyboard the app still takes touches.
    EXPECT_EQ(UIApplication::sharedApplication().hitTest({20, 110}), textField);

    ASSERT_TRUE(textField->resignFirstResponder());
    // At 0.1 seconds the window is still shown while it slides; by 0.4 seconds it is hidden and no
    // longer last in the window list.
    advance(0.1);
    EXPECT_FALSE(window->isHidden()) << "it slides down first";
    advance(0.3);
    EXPECT_TRUE(window->isHidden());
    EXPECT_NE(UIApplication::sharedApplication().windows().back(), window);
}

TEST_F(KeyboardTest, ADigitFieldGetsAPadOfDigitsAndAnInputViewTakesTheKeysPlace) {
    // Both fields share one window, so focus moves between them without a change of key window.
    const auto screen = keyWindow();
    const auto postcode = field(screen);
    postcode->keyboardType = UIKeyboardType::NumberPad;
    ASSERT_TRUE(postcode->becomeFirstResponder());
    advance(0.3);
    const auto keys = UIKeyboard::shared().window()->keys();
    ASSERT_TRUE(keys);
    // The digit pad has exactly these 11 keys in this order, with no return key.
    EXPECT_THAT(keyTitles(*keys),
                ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "⌫"));
    EXPECT_TRUE(tapKey(*keys, "4"));
    EXPECT_EQ(postcode->text(), "4");

    const auto year = field(screen);
    const auto picker = std::make_shared<UIPickerView>();
    const auto toolbar = std::make_shared<UIView>(CGRectMake(0, 0, 375, 44));
    year->setInputView(picker);
    year->setInputAccessoryView(toolbar);
    ASSERT_TRUE(year->becomeFirstResponder());
    advance(0.3);
    const auto window = UIKeyboard::shared().window();
    EXPECT_FALSE(window->keys());
    // With an input view the window has no keys. The toolbar sits at the band's top and the
    // 216-tall picker below it at y 44, so the band is 260 tall at 667 - 260.
    EXPECT_EQ(toolbar->superview(), window->band().get());
    EXPECT_EQ(toolbar->frame(), CGRectMake(0, 0, 375, 44));
    EXPECT_EQ(picker->superview(), window->band().get());
    EXPECT_EQ(picker->frame(), CGRectMake(0, 44, 375, 216));
    EXPECT_EQ(window->band()->frame(), CGRectMake(0, 667 - 260, 375, 260));

    // Back on the postcode, the keys take the picker's and the toolbar's place.
    ASSERT_TRUE(postcode->becomeFirstResponder());
    advance(0.3);
    // Refocusing the postcode detaches both views from the band and leaves the keys as its only
    // subview.
    EXPECT_EQ(toolbar->superview(), nullptr);
    EXPECT_EQ(picker->superview(), nullptr);
    ASSERT_EQ(window->band()->subviews().size(), 1U);
    EXPECT_EQ(window->band()->subviews().front(), window->keys());
}

using KeyKind = UIKeyboardKeysView::KeyKind;

// Returns the first key of the kind, or nullopt when there is none; this lets the test find the
// dismiss key without knowing its title.
std::optional<UIKeyboardKeysView::Key> keyOfKind(const UIKeyboardKeysView& keys, KeyKind kind) {
    for (const auto& key : keys.keys()) {
        if (key.kind == kind) {
            return key;
        }
    }
    return std::nullopt;
}

// A pad's keyboard, for every kind of field: a row of digits (and delete) over the rest, and a
// key that puts it away; a digit field opens on the page of digits and signs.
TEST_F(KeyboardTest, APadsKeyboardHasARowOfDigitsAndAKeyThatPutsItAway) {
    struct Case {
        UIKeyboardType type;
        const char* second;  // the first key of the row under the digits
        const char* typed;   // by tapping "4", then the second row's first key
    };
    DeviceProfile padLandscape = DeviceProfile::pad();
    std::swap(padLandscape.screenSize.width, padLandscape.screenSize.height);
    for (const auto& c :
         {Case{UIKeyboardType::Default, "q", "4q"}, Case{UIKeyboardType::NumberPad, "-", "4-"},
          Case{UIKeyboardType::EmailAddress, "q", "4q"}}) {
        SCOPED_TRACE(c.second);
        DeviceProfile::install(padLandscape);
        // raiseKeys resets the keyboard, so each case builds its keyboard afresh on the landscape
        // pad.
        const auto [textField, keys] = raiseKeys(c.type);
        ASSERT_TRUE(keys);

        const auto all = keys->keys();
        ASSERT_GT(all.size(), 12u);
        const auto titles = keyTitles(*keys);
        // The first twelve keys are the digit row and delete, followed by the first key of the
        // next row.
        EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 12),
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "⌫",
                                            c.second}));
        // The eleven keys of the digit row share one top edge, and each ends above the second
        // row's first key.
        for (std::size_t index = 0; index < 11; ++index) {
            EXPECT_EQ(all[index].frame.origin.y, all[0].frame.origin.y);
            EXPECT_LT(CGRectGetMaxY(all[index].frame), all[11].frame.origin.y);
        }
        // Spread across the keyboard's width, not stretched from the phone's.
        EXPECT_GT(CGRectGetMaxX(all[10].frame), keys->bounds().size.width - 20);
        // Together with the check above: the row reaches within 20 points of the right edge, yet
        // each digit key stays narrower than 100 points.
        EXPECT_LT(all[0].frame.size.width, 100);

        EXPECT_TRUE(tapKey(*keys, "4"));
        EXPECT_TRUE(tapKey(*keys, c.second));
        EXPECT_EQ(textField->text(), c.typed);

        // The dismiss key resigns the field at once; by 0.5 seconds the end-of-turn hide and its
        // animation are done.
        const auto dismiss = keyOfKind(*keys, KeyKind::Dismiss);
        ASSERT_TRUE(dismiss);
        EXPECT_TRUE(tapKey(*keys, dismiss->title));
        EXPECT_FALSE(textField->isFirstResponder());
        advance(0.5);
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
    }
}

// A finger that lands between two keys presses the one nearer to it; one that lands where no key
// is drawn near (the pad's empty corner, the suggestion bar) presses none.
TEST_F(KeyboardTest, ATapInTheGutterBetweenKeysPressesTheNearerKey) {
    struct Case {
        const char* name;
        UIKeyboardType type;
        // A point of the keys view, from the frames of two keys.
        std::function<CGPoint(const CGRect& first, const CGRect& second)> point;
        const char* first;
        const char* second;
        const char* pressed;  // "" for none
    };
    // The point is 30% of the way across the gap from a's right edge to b's left edge, at a's mid
    // height. nearSecond uses 70%, and betweenRows goes 70% down the gap below a.
    const auto nearFirst = [](const CGRect& a, const CGRect& b) {
        return CGPointMake(CGRectGetMaxX(a) + (b.origin.x - CGRectGetMaxX(a)) * 0.3,
                           CGRectGetMidY(a));
    };
    const auto nearSecond = [](const CGRect& a, const CGRect& b) {
        return CGPointMake(CGRectGetMaxX(a) + (b.origin.x - CGRectGetMaxX(a)) * 0.7,
                           CGRectGetMidY(a));
    };
    const auto betweenRows = [](const CGRect& a, const CGRect& b) {
        return CGPointMake(CGRectGetMidX(a),
                           CGRectGetMaxY(a) + (b.origin.y - CGRectGetMaxY(a)) * 0.7);
    };
    // Twelve points above a's top lands in the bar over the top row, not on any key.
    const auto above = [](const CGRect& a, const CGRect&) {
        return CGPointMake(CGRectGetMidX(a), a.origin.y - 12);
    };
    // Uses a's column at b's height: with 7 and 0 on the digit pad, this is 7's column on 0's row.
    const auto emptyCorner = [](const CGRect& a, const CGRect& b) {
        return CGPointMake(CGRectGetMidX(a), CGRectGetMidY(b));
    };
    const std::vector<Case> cases = {
        {"q|w, nearer q", UIKeyboardType::Default, nearFirst, "q", "w", "q"},
        {"q|w, nearer w", UIKeyboardType::Default, nearSecond, "q", "w", "w"},
        {"q over a", UIKeyboardType::Default, betweenRows, "q", "a", "a"},
        {"the suggestion bar over q", UIKeyboardType::Default, above, "q", "q", ""},
        {"8|9 on the digit pad", UIKeyboardType::NumberPad, nearSecond, "8", "9", "9"},
        {"the digit pad's empty corner", UIKeyboardType::NumberPad, emptyCorner, "7", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [textField, keys] = raiseKeys(c.type);
        ASSERT_TRUE(keys);
        std::optional<CGRect> first;
        std::optional<CGRect> second;
        // If several keys share a title, the last one found wins.
        for (const auto& key : keys->keys()) {
            if (key.title == c.first) {
                first = key.frame;
            }
            if (key.title == c.second) {
                second = key.frame;
            }
        }
        ASSERT_TRUE(first && second);
        const CGPoint point = c.point(*first, *second);
        // The point must lie in neither key's frame, so a passing case exercises the nearest-key
        // choice rather than a direct hit.
        EXPECT_FALSE(CGRectContainsPoint(*first, point) || CGRectContainsPoint(*second, point));

        // Tapped as a finger does, through the window's hit-testing and the keys' recognizer.
        const CGPoint onScreen = keys->convertPointToView(point, nullptr);
        const auto hit = UIApplication::sharedApplication().hitTest(onScreen);
        // A gutter point must hit the keys view itself, whose recognizer then picks the nearer key
        // or none.
        ASSERT_EQ(hit, keys);
        hit->gestureRecognizers().front()->recognize(hit->convertPointFromView(onScreen, nullptr));
        // An empty pressed title means nothing was typed and the text stays empty.
        EXPECT_EQ(textField->text(), c.pressed);
        textField->endEditing(true);
    }
}

// A field the keyboard would cover scrolls into sight in its scroll view, as far as the content
// goes; one already in sight stays where it is.
TEST_F(KeyboardTest, AFocusedFieldUnderTheKeyboardScrollsAboveIt) {
    const auto window = keyWindow();
    // The scroll view fills the screen, and its 900-tall content allows scrolling up to 900 - 667
    // = 233 points.
    const auto scrollView = std::make_shared<UIScrollView>(UIScreen::mainScreen()->bounds());
    scrollView->setContentSize({375, 900});
    window->addSubview(scrollView);
    const auto top = std::make_shared<UITextField>(CGRectMake(10, 100, 200, 30));
    const auto low = std::make_shared<UITextField>(CGRectMake(10, 600, 200, 30));
    scrollView->addSubview(top);
    scrollView->addSubview(low);

    ASSERT_TRUE(top->becomeFirstResponder());
    advance(0.5);
    // The top field ends at 130, above the keyboard's top at 409, so nothing scrolls.
    EXPECT_EQ(scrollView->contentOffset().y, 0);

    // The keyboard's top is at 667 - 258 = 409: the field's foot (630) rises to it.
    ASSERT_TRUE(low->becomeFirstResponder());
    advance(0.5);
    // An offset of 221 brings the field's foot from 630 to 409; the next check confirms this in
    // screen coordinates.
    EXPECT_EQ(scrollView->contentOffset().y, 630 - 409);
    EXPECT_EQ(low->convertRectToView(low->bounds(), nullptr).origin.y + 30,
              UIKeyboard::shared().frame().origin.y);
}

TEST_F(KeyboardTest, MovingToTheNextFieldKeepsTheKeyboardUpUnlessCoalescingIsOff) {
    // Focus moves from a field without an accessory to one with a 40-point accessory, so the
    // announced frame changes from 409+258 to 369+298.
    for (const bool coalesces : {true, false}) {
        SCOPED_TRACE(coalesces ? "coalescing" : "not coalescing");
        UIKeyboard::shared().reset();
        UIKeyboard::shared().coalescesFocusChanges = coalesces;
        const auto first = field();
        // next is placed in the window that field() made for first.
        const auto next = field(std::dynamic_pointer_cast<UIWindow>(first->window()));
        next->setInputAccessoryView(std::make_shared<UIView>(CGRectMake(0, 0, 375, 40)));
        ASSERT_TRUE(first->becomeFirstResponder());
        // One second lets the first show finish before the log is cleared.
        advance(1);
        keyboardLog.clear();

        // What a return key that moves on does: resign, then focus the next field.
        ASSERT_TRUE(first->resignFirstResponder());
        ASSERT_TRUE(next->becomeFirstResponder());
        advance(1);

        // With coalescing, the resign's pending hide is dropped because another field took focus
        // in the same turn. Without it, willHide is posted before the new willShow, and no didHide
        // appears.
        if (coalesces) {
            EXPECT_THAT(keyboardLog, ElementsAre("willShow 369+298", "didShow 369+298"));
        } else {
            EXPECT_THAT(keyboardLog,
                        ElementsAre("willHide 667+258", "willShow 369+298", "didShow 369+298"));
        }
        // Ending editing and advancing leaves the keyboard hidden before the next iteration resets
        // it.
        next->endEditing(true);
        advance(1);
    }
}

TEST_F(KeyboardTest, TextViewsRaiseTheKeyboardOnlyWhenEditable) {
    const auto window = keyWindow();
    const auto textView = std::make_shared<UITextView>(CGRectMake(0, 0, 300, 200));
    window->addSubview(textView);
    textView->editable = false;
    // A non-editable text view refuses focus, so no keyboard notification is posted.
    EXPECT_FALSE(textView->becomeFirstResponder());
    EXPECT_THAT(keyboardLog, IsEmpty());

    textView->editable = true;
    ASSERT_TRUE(textView->becomeFirstResponder());
    textView->insertText("line\n");
    textView->insertText("two");
    EXPECT_EQ(textView->text(), "line\ntwo");
    // Newlines are inserted as text, and the single willShow is logged without any time advanced.
    EXPECT_THAT(keyboardLog, ElementsAre("willShow 409+258"));
}

TEST_F(KeyboardTest, AFieldLeavingTheScreenGivesUpTheKeyboard) {
    const auto textField = field();
    ASSERT_TRUE(textField->becomeFirstResponder());
    // log holds delegate and control events; clearing it after focus leaves only what the removal
    // causes.
    log.clear();

    textField->removeFromSuperview();
    // advance(0) runs the end-of-turn work: the field ends editing, logging didEnd and its control
    // event, and the keyboard hides.
    advance(0);

    EXPECT_FALSE(textField->isFirstResponder());
    EXPECT_THAT(log, ElementsAre("didEnd", "event didEnd"));
    EXPECT_THAT(keyboardLog, ElementsAre("willShow 409+258", "willHide 667+258"));
}

// Each window has its own first responder; the keyboard serves the key window's.
TEST_F(KeyboardTest, EachWindowKeepsItsOwnFirstResponder) {
    // Each keyWindow() call makes a new key window, so front, made last, is the key window.
    const auto back = keyWindow();
    const auto front = keyWindow();
    const auto a = field(back);
    const auto b = field(front);
    const auto c = field(back);

    ASSERT_TRUE(a->becomeFirstResponder());
    // Focusing b in front leaves a as back's first responder, while the current first responder is
    // b.
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_EQ(UIResponder::currentFirstResponder(), b);

    // c replaces a only within back; b in front keeps its focus.
    ASSERT_TRUE(c->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_TRUE(b->isFirstResponder());

    // Ending editing in one window leaves the other alone.
    EXPECT_TRUE(back->endEditing(false));
    EXPECT_FALSE(c->isFirstResponder());
    EXPECT_TRUE(b->isFirstResponder());
}

TEST_F(KeyboardTest, EndEditingReachesOnlyItsOwnTree) {
    const auto window = keyWindow();
    const auto form = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    const auto sidebar = std::make_shared<UIView>(CGRectMake(300, 0, 75, 300));
    window->addSubview(form);
    window->addSubview(sidebar);
    const auto textField = field(window);
    form->addSubview(textField);
    ASSERT_TRUE(textField->becomeFirstResponder());

    // The sidebar is not an ancestor of the field, so its endEditing returns true but leaves the
    // field focused.
    EXPECT_TRUE(sidebar->endEditing(false));
    EXPECT_TRUE(textField->isFirstResponder());
    EXPECT_TRUE(form->endEditing(false));
    EXPECT_FALSE(textField->isFirstResponder());
}

TEST_F(KeyboardTest, TheResponderChainRunsThroughControllersToTheWindow) {
    const auto window = keyWindow();
    const auto controller = std::make_shared<UIViewController>();
    window->setRootViewController(controller);
    const auto container = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    controller->view()->addSubview(container);
    const auto textField = field(window);
    container->addSubview(textField);

    // Each view passes to its superview, the controller's root view passes to its controller, the
    // controller to the window, and the window ends the chain.
    EXPECT_EQ(textField->nextResponder(), container.get());
    EXPECT_EQ(container->nextResponder(), controller->view().get());
    EXPECT_EQ(controller->view()->nextResponder(), controller.get());
    EXPECT_EQ(controller->nextResponder(), window.get());
    EXPECT_EQ(window->nextResponder(), nullptr);
}

}  // namespace
