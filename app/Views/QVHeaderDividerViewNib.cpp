/*
 * Builds the section-header nib: a clear 320×44 content view holding a title and a divider, both
 * inset by the dashboard title indent. Both are handed to a QVHeaderDividerView owner when there
 * is one.
 */
#include "app/Views/QVHeaderDividerViewNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVHeaderDividerView.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVHeaderDividerViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 44)));
    content->setBackgroundColor(UIColor::clearColor());
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "headerDivider.title";
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "headerDivider.divider";
    divider->setBackgroundColor(QVStyleHelper::dividerColor());
    // The title runs from the top to one point above the bottom, and that last point is the
    // divider's, so the two never overlap. At 44 points high, the title takes 43.
    QVNibLayout(*content, {{"title", title}, {"divider", divider}},
                {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[title]-(indent)-|", "H:|-(indent)-[divider]-(indent)-|",
                 "V:|[title]-(1)-|", "V:[divider(1)]|"});
    if (const auto owner = loading.owner<QVHeaderDividerView>()) {
        owner->titleLabel = title;
        owner->dividerView = divider;
    }
    return {content};
}
