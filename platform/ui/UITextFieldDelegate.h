#pragma once

#include <string>

#include "platform/foundation/NSRange.h"

class UITextField;

// What a text field asks and tells about editing. Every method is optional: the defaults allow
// everything and ignore the news.
class UITextFieldDelegate {
  public:
    virtual ~UITextFieldDelegate() = default;

    // Asked when the field is tapped or sent becomeFirstResponder.
    virtual bool textFieldShouldBeginEditing(UITextField& /*textField*/) { return true; }
    virtual void textFieldDidBeginEditing(UITextField& /*textField*/) {}
    // Asked before the field resigns, unless editing is ended by force.
    virtual bool textFieldShouldEndEditing(UITextField& /*textField*/) { return true; }
    virtual void textFieldDidEndEditing(UITextField& /*textField*/) {}
    // Asked for each typed, pasted or deleted change (never for text set in code); `range` is in
    // bytes of the UTF-8 text and covers whole characters.
    virtual bool shouldChangeCharactersInRange(UITextField& /*textField*/, NSRange /*range*/,
                                               const std::string& /*replacementString*/) {
        return true;
    }
    // Asked when the clear button is tapped or the field clears as editing begins.
    virtual bool textFieldShouldClear(UITextField& /*textField*/) { return true; }
    // Asked when the return key is pressed.
    virtual bool textFieldShouldReturn(UITextField& /*textField*/) { return true; }
};
