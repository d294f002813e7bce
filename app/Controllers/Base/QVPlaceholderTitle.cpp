/*
 * Adds a multi-line label with the given text style, sized to the view's bounds with a flexible
 * width and height. It keeps filling the view through later resizes without constraints and is
 * tagged with the given identifier.
 */
#include "app/Controllers/Base/QVPlaceholderTitle.h"

#include "app/Helpers/QVStyleHelper.h"

std::shared_ptr<UILabel> QVAddPlaceholderTitle(UIView& view, const std::string& text,
                                               const std::string& accessibilityIdentifier) {
    auto label = std::make_shared<UILabel>();
    label->setFrame(view.bounds());
    label->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    label->numberOfLines = 0;
    label->setAttributedText(QVStyleHelper::applyTextStyle(16, text));
    label->accessibilityIdentifier = accessibilityIdentifier;
    view.addSubview(label);
    // The view keeps the label as a subview; the caller gets it back to keep as a reference.
    return label;
}
