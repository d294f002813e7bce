#pragma once

#include <optional>
#include <string>

// What a person types on the on-screen keyboard: it goes to the first responder (a text field
// or an editable text view) through its own input path, so the field's delegate is asked about
// each change and editing-changed follows. Each call answers false, and changes nothing, when no
// text input is first responder.
class Keyboard {
  public:
    static bool type(const std::string& text);
    static bool pressReturn();
    static bool pressDelete();
    // The text of the text input that is first responder, if one is.
    static std::optional<std::string> text();
};
