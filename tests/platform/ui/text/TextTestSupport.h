/*
 * Shared fixtures for the text tests. RecordingFieldDelegate and EventRecorder append delegate
 * questions and control events to one Log, and KeyboardRecorder turns keyboard notifications into
 * short log lines and keeps the last userInfo. TextInputTest resets the shared keyboard when it is
 * built and destroyed. Its field() helper makes a field, wires a new delegate and event recorder
 * to the fixture's log, and keeps both alive in its own vectors. The field holds its delegate only
 * weakly, which is why delegateOf reads it through lock().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

using Log = std::vector<std::string>;

// A text-field delegate that writes every question and answer to a log and answers as told.
class RecordingFieldDelegate : public UITextFieldDelegate {
  public:
    explicit RecordingFieldDelegate(Log& log) : log_(log) {}

    bool textFieldShouldBeginEditing(UITextField&) override {
        return _note("shouldBegin", allowBegin);
    }
    void textFieldDidBeginEditing(UITextField&) override { log_.push_back("didBegin"); }
    bool textFieldShouldEndEditing(UITextField&) override { return _note("shouldEnd", allowEnd); }
    void textFieldDidEndEditing(UITextField&) override { log_.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range,
                                       const std::string& replacement) override {
        log_.push_back("shouldChange " + std::to_string(range.location) + "+" +
                       std::to_string(range.length) + " '" + replacement + "'");
        // When onChange is set it alone decides and allowChange is ignored. The line is logged
        // first in either case; e.g. a range at 0 of length 0 with replacement "a" logs
        // "shouldChange 0+0 'a'".
        if (onChange) {
            return onChange(field, range, replacement);
        }
        return allowChange;
    }
    bool textFieldShouldClear(UITextField&) override { return _note("shouldClear", allowClear); }
    bool textFieldShouldReturn(UITextField&) override { return _note("shouldReturn", true); }

    bool allowBegin = true;
    bool allowEnd = true;
    bool allowChange = true;
    bool allowClear = true;
    std::function<bool(UITextField&, NSRange, const std::string&)> onChange;

  private:
    // Logs the question's name before returning the set answer, so every question appears in the
    // log even when it is refused.
    bool _note(const std::string& what, bool answer) {
        log_.push_back(what);
        return answer;
    }
    Log& log_;
};

// A target for control events, writing their names to a log.
class EventRecorder : public NSObject {
  public:
    explicit EventRecorder(Log& log) : log_(log) {}
    void didBegin() { log_.push_back("event didBegin"); }
    void changed() { log_.push_back("event changed"); }
    void didEnd() { log_.push_back("event didEnd"); }
    void didEndOnExit() { log_.push_back("event didEndOnExit"); }

    void listen(UITextField& field) {
        // sharedAs is called on this object, so the recorder must already be owned through
        // make_shared before listen, as field() arranges.
        const auto self = sharedAs<EventRecorder>();
        field.addTarget(self, &EventRecorder::didBegin, UIControlEventEditingDidBegin);
        field.addTarget(self, &EventRecorder::changed, UIControlEventEditingChanged);
        field.addTarget(self, &EventRecorder::didEnd, UIControlEventEditingDidEnd);
        field.addTarget(self, &EventRecorder::didEndOnExit, UIControlEventEditingDidEndOnExit);
    }

  private:
    Log& log_;
};

// Writes the keyboard's notifications to a log as "<name> <end frame y>+<height>".
class KeyboardRecorder {
  public:
    // Each of the four observers captures the log and this by reference, so both must outlive the
    // registrations kept in tokens_.
    explicit KeyboardRecorder(Log& log) {
        for (const auto* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                 UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}) {
            tokens_.push_back(NSNotificationCenter::defaultCenter().addObserverForName(
                name, nullptr, [&log, this](const NSNotification& notification) {
                    const CGRect end =
                        CGRectValue(notification.userInfo[UIKeyboardFrameEndUserInfoKey]);
                    lastUserInfo = notification.userInfo;
                    log.push_back(_shortName(notification.name) + " " + _number(end.origin.y) +
                                  "+" + _number(end.size.height));
                }));
        }
    }

    nlohmann::json lastUserInfo;

  private:
    // Drops the 10-character "UIKeyboard" prefix and the 12-character "Notification" suffix, then
    // lowercases the first letter: "UIKeyboardDidHideNotification" becomes "didHide".
    static std::string _shortName(const std::string& name) {
        // "UIKeyboardWillShowNotification" -> "willShow"
        std::string shortName = name.substr(10, name.size() - 10 - 12);
        shortName[0] = static_cast<char>(std::tolower(shortName[0]));
        return shortName;
    }
    // Truncates toward zero, so a y of 409.0 prints as 409 and any fraction is dropped.
    static std::string _number(CGFloat value) { return std::to_string(static_cast<long>(value)); }

    std::vector<std::shared_ptr<NSNotificationObserverToken>> tokens_;
};

// A UI test with a fresh keyboard and a key window of the screen's size.
class TextInputTest : public UITest {
  protected:
    // Resetting on both ends keeps the keyboard singleton's state from leaking from one test into
    // the next.
    TextInputTest() { UIKeyboard::shared().reset(); }
    ~TextInputTest() override { UIKeyboard::shared().reset(); }

    std::shared_ptr<UIWindow> keyWindow() {
        auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        return window;
    }

    // A field in `window` (a fresh key window when none), with a recording delegate and
    // event target.
    std::shared_ptr<UITextField> field(std::shared_ptr<UIWindow> window = nullptr) {
        // A window created here is kept in windows_ so that it outlives the call; a window passed
        // in must be kept by the caller.
        if (!window) {
            window = windows_.emplace_back(keyWindow());
        }
        // Every field gets the same frame at (10, 100), 200 by 30; KeyboardTest's hit test at (20,
        // 110) relies on landing inside it.
        auto textField = std::make_shared<UITextField>(CGRectMake(10, 100, 200, 30));
        window->addSubview(textField);
        delegates_.push_back(std::make_shared<RecordingFieldDelegate>(log));
        textField->delegate = delegates_.back();
        recorders_.push_back(std::make_shared<EventRecorder>(log));
        recorders_.back()->listen(*textField);
        return textField;
    }
    RecordingFieldDelegate& delegateOf(const UITextField& textField) {
        // Valid only for fields made by field(): the cast is not checked and assumes a
        // RecordingFieldDelegate that is still alive.
        return *std::static_pointer_cast<RecordingFieldDelegate>(textField.delegate.lock());
    }

    Log log;

  private:
    std::vector<std::shared_ptr<UIWindow>> windows_;
    std::vector<std::shared_ptr<RecordingFieldDelegate>> delegates_;
    std::vector<std::shared_ptr<EventRecorder>> recorders_;
};
