#pragma once

#include "platform/ui/FloatLabelTextField.h"

// The text field of a sign-in row. With canPerformEditActions off it offers no edit menu and
// its caret stays at the end of the text, so nothing can be selected, copied or pasted.
class QVPreloginInnerField : public FloatLabelTextField {
  public:
    using FloatLabelTextField::FloatLabelTextField;

    bool canPerformEditActions = true;

    bool canPerformAction(UIEditAction action) const override;
    std::optional<NSRange> selectedTextRange() const override;
};
