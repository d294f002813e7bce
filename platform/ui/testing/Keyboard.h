#pragma once

#include <optional>
#include <ostream>
#include <string>

// What became of a keystroke.
enum class TypingOutcome {
    Taken,        // the text input in focus took it
    NoTextInput,  // no text input is first responder
    NoKeys,       // the input in focus shows its own input view (a picker), not the keys
    Refused,      // the input (or its delegate) refused the text: nothing changed
};

// Why a keystroke did nothing, as a sentence's end ("" when it was taken).
const char* TypingOutcomeReason(TypingOutcome outcome);
inline std::ostream& operator<<(std::ostream& out, TypingOutcome outcome) {
    return out << (outcome == TypingOutcome::Taken ? "taken" : TypingOutcomeReason(outcome));
}

// What a person types on the on-screen keyboard: it goes to the first responder (a text field
// or an editable text view) through its own input path, so the field's delegate is asked about
// each change and editing-changed follows. Nothing is sent when no text input is first responder.
class Keyboard {
  public:
    // Nothing is typed into an input that shows an input view of its own instead of the keys;
    // refused when the text leaves the input's text as it was.
    static TypingOutcome type(const std::string& text);
    // The return and delete keys, pressed whatever the input shows.
    static TypingOutcome pressReturn();
    static TypingOutcome pressDelete();
    // The text of the text input that is first responder, if one is.
    static std::optional<std::string> text();
};
