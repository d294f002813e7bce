/*
 * Sends test key presses to whatever text input holds focus and reports each as a TypingOutcome.
 * Every press goes through send, which looks up the first responder's UIKeyInput and runs one
 * insert or delete on it. type also refuses inputs with their own input view, and compares text()
 * before and after to detect a refusal.
 */
#include "platform/ui/testing/Keyboard.h"

#include <functional>

#include "platform/foundation/Log.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"

namespace {

// Hands a key to the first responder's input.
TypingOutcome send(const std::function<void(UIKeyInput&)>& press) {
    // Looked up on every call, so a key goes to the input focused now, never to one remembered
    // from before.
    const auto responder = UIResponder::currentFirstResponder();
    auto* input = dynamic_cast<UIKeyInput*>(responder.get());
    if (!input) {
        LOG_WARNING("Typing refused: no text input is first responder");
        return TypingOutcome::NoTextInput;
    }
    press(*input);
    return TypingOutcome::Taken;
}

}  // namespace

const char* TypingOutcomeReason(TypingOutcome outcome) {
    switch (outcome) {
        case TypingOutcome::Taken:
            return "";
        case TypingOutcome::NoTextInput:
            return "no text field is taking typing";
        case TypingOutcome::NoKeys:
            return "the field in focus shows its own input view (a picker), not the keyboard";
        case TypingOutcome::Refused:
            return "the field in focus refused the text; nothing changed";
    }
    return "";
}

TypingOutcome Keyboard::type(const std::string& text) {
    const auto responder = UIResponder::currentFirstResponder();
    // Checked before send, so a picker-backed field reports NoKeys; a null responder falls through
    // to send, which reports NoTextInput.
    if (responder && responder->inputView()) {
        return TypingOutcome::NoKeys;
    }
    const auto before = Keyboard::text();
    const auto outcome = send([&text](UIKeyInput& input) { input.insertText(text); });
    // Unchanged text turns Taken into Refused. Typing "" into a field holding "ab" is Refused, and
    // so is typing into an input that is neither UITextField nor UITextView, since text() is
    // nullopt both times.
    return outcome == TypingOutcome::Taken && Keyboard::text() == before ? TypingOutcome::Refused
                                                                         : outcome;
}

TypingOutcome Keyboard::pressReturn() {
    return send([](UIKeyInput& input) { input.insertText("\n"); });
}

TypingOutcome Keyboard::pressDelete() {
    return send([](UIKeyInput& input) { input.deleteBackward(); });
}

std::optional<std::string> Keyboard::text() {
    const auto responder = UIResponder::currentFirstResponder();
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        return field->text();
    }
    if (const auto textView = std::dynamic_pointer_cast<UITextView>(responder)) {
        return textView->text();
    }
    return std::nullopt;
}
