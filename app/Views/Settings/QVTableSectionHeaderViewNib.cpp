/*
 * Builds the settings section header in code: a 320 by 59 content view holding an indented
 * 20-point label. A separate top constraint for the label is what the header's set-up adjusts.
 * This builder returns the content view and connects the outlets on the loading's owner instead of
 * on a view it makes.
 */
#include "app/Views/Settings/QVTableSectionHeaderViewNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/Settings/QVTableSectionHeaderView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVTableSectionHeaderViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 59)));
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "sectionLabel";
    QVNibLayout(*content, {{"label", label}}, {{"indent", QVStyleHelper::settingsTitlesIndent()}},
                {"H:|-(indent)-[label]-(indent)-|", "V:[label(20)]"});
    // The top constraint starts at 0 and is kept outside the format strings so that setupWithTitle
    // can change its constant.
    const auto top = NSLayoutConstraint::constraintWithItem(label, NSLayoutAttribute::Top,
                                                            NSLayoutRelation::Equal, content,
                                                            NSLayoutAttribute::Top, 1, 0);
    content->addConstraint(top);
    // Without an owner of the header's type the views are still built and returned, but no outlets
    // point at them. The label and constraint parts of a later set-up then do nothing.
    if (const auto owner = loading.owner<QVTableSectionHeaderView>()) {
        owner->sectionLabel = label;
        owner->labelTopConstraint = top;
    }
    return {content};
}
