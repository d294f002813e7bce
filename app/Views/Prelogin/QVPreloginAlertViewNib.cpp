/*
 * Builds the banner's content: a clear 320 by 48 view holding one label, inset by the banner's
 * 12-point margin on every side. The label is connected to the owning banner when there is one.
 */
#include "app/Views/Prelogin/QVPreloginAlertViewNib.h"

#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginAlertViewNib(UINibLoading& loading) {
    auto content = loading.make<UIView>(CGRectMake(0, 0, 320, 48));
    content->setBackgroundColor(UIColor::clearColor());
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "alertLabel";
    // Zero lines lets the label wrap onto as many lines as its text needs, which the fitting size
    // then measures.
    label->numberOfLines = 0;
    QVNibLayout(*content, {{"label", label}}, {{"margin", QVPreloginAlertView::kTextMargin}},
                {"H:|-(margin)-[label]-(margin)-|", "V:|-(margin)-[label]-(margin)-|"});
    if (const auto owner = loading.owner<QVPreloginAlertView>()) {
        owner->alertLabel = label;
    }
    return {content};
}
