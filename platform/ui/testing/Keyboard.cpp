#include "platform/ui/testing/Keyboard.h"

#include "platform/foundation/Log.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"

namespace {

// Hands `key` to the first responder's input: insertText for text, deleteBackward for none.
bool send(const std::string* text) {
    const auto responder = UIResponder::currentFirstResponder();
    if (const auto field = std::dynamic_pointer_cast<UITextField>(responder)) {
        text ? field->insertText(*text) : field->deleteBackward();
        return true;
    }
    if (const auto textView = std::dynamic_pointer_cast<UITextView>(responder)) {
        text ? textView->insertText(*text) : textView->deleteBackward();
        return true;
    }
    LOG_WARNING("Typing refused: no text input is first responder");
    return false;
}

}  // namespace

bool Keyboard::type(const std::string& text) {
    return send(&text);
}

bool Keyboard::pressReturn() {
    const std::string newline = "\n";
    return send(&newline);
}

bool Keyboard::pressDelete() {
    return send(nullptr);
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
