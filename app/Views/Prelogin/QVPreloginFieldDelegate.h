#pragma once

#include <string>

class UITextField;

// What a sign-in row tells the step that owns it. The text field given is the row's inner
// field, which carries the row's tag.
class QVPreloginFieldDelegate {
  public:
    virtual ~QVPreloginFieldDelegate() = default;

    // After each edit of an e-mail or password row, and when editing of any row ends.
    virtual void didChangeValueForField(UITextField& textField, const std::string& newValue) = 0;
    // The return key was pressed in the row. Optional: answer false (the default) when the
    // step does not move the focus itself, and the row ends editing.
    virtual bool activateNextFieldForField(UITextField& /*textField*/) { return false; }
};
