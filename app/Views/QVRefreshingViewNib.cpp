/*
 * Builds the refresh bar's nib in code. A clear 320×60 content view holds the loading bar along
 * its top edge, 4 points high, and a centred label 20 high, inset 16 on each side. Both are handed
 * to the owning QVRefreshingView.
 */
#include "app/Views/QVRefreshingViewNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/QVRefreshingView.h"

std::vector<std::shared_ptr<NSObject>> QVRefreshingViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 60)));
    content->setBackgroundColor(UIColor::clearColor());
    auto bar = QVBaseView::makeInNib<QVLoadingBarView>(loading);
    bar->accessibilityIdentifier = "loadingBarView";
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "refreshLabel";
    label->setTextAlignment(NSTextAlignment::Center);
    QVNibLayout(*content, {{"bar", bar}, {"label", label}}, {},
                {"H:|[bar]|", "V:|[bar(4)]", "H:|-(16)-[label]-(16)-|", "V:[label(20)]"});
    QVNibPin(*content, label, NSLayoutAttribute::CenterY, 2);
    // With no owner the outlets stay empty, and awakeFromNib and the other bar methods find no
    // label or bar.
    if (const auto owner = loading.owner<QVRefreshingView>()) {
        owner->loadingBarView = bar;
        owner->refreshLabel = label;
    }
    return {content};
}
