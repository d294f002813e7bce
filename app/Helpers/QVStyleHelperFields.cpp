/*
 * Styles text fields from the palette and faces, and builds the Done toolbar that ends a field's
 * editing.
 */
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIToolbar.h"

void QVStyleHelper::applyFloatLabelStyleToField(FloatLabelTextField& field) {
    const CGFloat size = _bodyTextSize();
    field.setFont(_registrationLightFontOfSize(size));
    field.setFloatingLabelTextColor(registrationGreyColor());
    field.setFloatingLabelActiveTextColor(registrationGreyColor());
    field.setTextColor(registrationNavyColor());
    // The floating label is 80% of the body size: 15 gives 12, and the pads' 16 gives 12.8.
    field.setFloatingLabelFont(_registrationLightFontOfSize(size * 0.8));
    field.floatingLabel()->setBackgroundColor(UIColor::clearColor());
}

void QVStyleHelper::applySearchTextFieldStyle(UITextField& field) {
    // Size 28 of the regular face; the white tint colours the caret.
    field.setFont(_regularFontOfSize(28));
    field.setTintColor(whiteColor());
}

std::shared_ptr<UIToolbar> QVStyleHelper::createAccessoryToolbarWithField(
    const std::shared_ptr<UITextField>& field, CGFloat width) {
    // This frame is only a start: sizeToFit below may change it.
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, width, 40));
    toolbar->barStyle = UIBarStyle::Default;
    auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace);
    auto done = std::make_shared<UIBarButtonItem>(
        NSLocalizedString("QVPrelogin.Registration.Button.Done"), UIBarButtonItemStyle::Done, field,
        &UITextField::resignFirstResponder);
    toolbar->setItems({space, done});
    toolbar->sizeToFit();
    field->setInputAccessoryView(toolbar);
    return toolbar;
}
