/*
 * Stores each field's return-key successor as an associated object and walks that chain past
 * disabled fields.
 */
#include "app/Views/Prelogin/UITextField+QVNextResponder.h"

#include <set>

#include "corelib/NSObject+AssociatedObjects.h"
#include "platform/ui/UITextField.h"

namespace {
// Only this variable's address is used, as a key unique to this link.
const char kNextResponderKey = 0;

std::shared_ptr<UITextField> storedNext(const UITextField& field) {
    return associatedObjectForKey<UITextField>(field, &kNextResponderKey);
}
}  // namespace

void setQvNextResponder(UITextField& field, const std::shared_ptr<UITextField>& next) {
    // The assign association does not make `field` keep `next` alive.
    setAssociatedAssignObject(field, &kNextResponderKey, next);
    field.enablesReturnKeyAutomatically = false;
    field.returnKeyType = UIReturnKeyType::Next;
}

std::shared_ptr<UITextField> qvNextResponder(const UITextField& field) {
    std::set<const UITextField*> passed = {&field};
    for (auto next = storedNext(field); next; next = storedNext(*next)) {
        // A field met twice means a loop. For example, A → B → A with B disabled returns nothing
        // instead of looping forever.
        if (!passed.insert(next.get()).second) {
            return nullptr;
        }
        if (next->isEnabled()) {
            return next;
        }
    }
    return nullptr;
}
