/*
 * Builds the sign-in row's content: a 320 by 64 clear view holding the text field, the state icon
 * and a one-point divider along the bottom. When the owner loading it is a QVPreloginField, the
 * four outlets are connected to it; any other owner gets the views without outlets.
 */
#include "app/Views/Prelogin/QVPreloginFieldNib.h"

#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImageView.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginFieldNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 64)));
    content->setBackgroundColor(UIColor::clearColor());
    auto textField = loading.make<QVPreloginInnerField>();
    textField->accessibilityIdentifier = "textField";
    auto icon = loading.make<UIImageView>();
    icon->accessibilityIdentifier = "fieldImageView";
    icon->contentMode = UIViewContentMode::Center;
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "fieldDividerView";
    // The field ends 40 points short of the right edge. The 24-point icon sits 4 points in from
    // that edge, so in a 320-wide row it spans 292 to 316, clear of the field's end at 280.
    QVNibLayout(*content, {{"textField", textField}, {"icon", icon}, {"divider", divider}}, {},
                {"H:|-(0)-[textField]-(40)-|", "V:[textField(44)]", "H:[icon(24)]-(4)-|",
                 "V:[icon(24)]", "H:|[divider]|", "V:[divider(1)]|"});
    // The field starts 12 points down, so its 44-point height ends at 56. This constraint is
    // handed to the owner as floatingFieldTopConstraint.
    auto top = QVNibConstraint(*content, textField, NSLayoutAttribute::Top, content,
                               NSLayoutAttribute::Top, 12);
    // The icon's centre is 20 above the bottom, at 44 in a 64-high row, so the icon spans 32 to 56
    // and shares its bottom with the field.
    QVNibConstraint(*content, icon, NSLayoutAttribute::CenterY, content, NSLayoutAttribute::Bottom,
                    -20);
    if (const auto owner = loading.owner<QVPreloginField>()) {
        owner->textField_ = textField;
        owner->fieldImageView = icon;
        owner->fieldDividerView = divider;
        owner->floatingFieldTopConstraint = top;
    }
    return {content};
}
