/*
 * Builds the search screen's views, lays them out with visual-format constraints, and hands them
 * to the owning controller as weak outlets.
 */
#include "app/Controllers/Search/QVSearchViewControllerNib.h"

#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIImage.h"

std::vector<std::shared_ptr<NSObject>> QVSearchViewControllerNib(UINibLoading& loading) {
    // The root view starts at the main screen's bounds.
    auto content = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    content->setBackgroundColor(QVStyleHelper::blackColor());
    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "headerView";
    header->setBackgroundColor(QVStyleHelper::blackColor());
    auto field = loading.make<UITextField>();
    field->accessibilityIdentifier = "searchTextField";
    field->setTextColor(QVStyleHelper::whiteColor());
    // The Return key is labelled Search; pressing it reaches the controller's
    // textFieldShouldReturn.
    field->returnKeyType = UIReturnKeyType::Search;
    auto clear = QVNibImageButton(loading, "clearButton", "ic_clear");
    auto close = QVNibImageButton(loading, "closeButton", "ic_close");
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto table = loading.make<UITableView>();
    table->accessibilityIdentifier = "tableView";
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    // The header is 80 points tall over a 1-point divider, and the table takes the rest of the
    // height.
    QVNibLayout(
        *content, {{"header", header}, {"divider", divider}, {"table", table}}, {},
        {"H:|[header]|", "H:|[divider]|", "H:|[table]|", "V:|[header(80)][divider(1)][table]|"});
    const QVNibViews headerViews = {{"field", field}, {"clear", clear}, {"close", close}};
    // The field leaves 100 points on its right for the two 44-point buttons. The clear button
    // spans from 96 to 52 points from the right edge, and the close button from 52 to 8.
    QVNibLayout(*header, headerViews, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[field]-(100)-|", "H:[clear(44)]-(52)-|", "H:[close(44)]-(8)-|",
                 "V:[field(40)]", "V:[clear(44)]", "V:[close(44)]"});
    // This top constraint is kept so the controller can lower it from 28 to 12 on small screens.
    const auto fieldTop = QVNibConstraint(*header, "V:|-(28)-[field]", headerViews);
    // The buttons follow the field.
    QVNibConstraint(*header, clear, NSLayoutAttribute::Top, field, NSLayoutAttribute::Top, -2);
    QVNibConstraint(*header, close, NSLayoutAttribute::Top, field, NSLayoutAttribute::Top, -2);
    // Without an owner of this type, the views are built but nothing is wired to them.
    if (const auto owner = loading.owner<QVSearchViewController>()) {
        owner->headerView = header;
        owner->searchTextField = field;
        owner->clearButton = clear;
        owner->closeButton = close;
        owner->dividerView = divider;
        owner->searchTextFieldTopConstraint = fieldTop;
        owner->tableView = table;
        clear->addTarget(owner, &QVSearchViewController::clear, UIControlEventTouchUpInside);
        close->addTarget(owner, &QVSearchViewController::close, UIControlEventTouchUpInside);
    }
    return {content};
}
