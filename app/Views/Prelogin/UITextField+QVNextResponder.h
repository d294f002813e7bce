#pragma once

#include <memory>

class UITextField;

// The field the return key moves on to. The link is weak: fields chained to each other keep
// each other alive no longer than their screen does.

// Stores `next` and gives `field` a Next return key that is always enabled.
void setQvNextResponder(UITextField& field, const std::shared_ptr<UITextField>& next);
// The first enabled field along the chain from `field`'s link; nothing when the chain ends, or
// when it comes back to a field it has passed (a loop of disabled fields).
std::shared_ptr<UITextField> qvNextResponder(const UITextField& field);
