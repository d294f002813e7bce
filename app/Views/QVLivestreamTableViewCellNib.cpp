/*
 * Builds the live-list cell in code: a 320×107 cell whose content holds the logo and a 64-point
 * text column. Both are centred vertically between the dashboard indents, with 16 points between
 * them. The column stacks the 22-point start-time label, a 2-point gap, and the two-line title,
 * which gets the remaining 40 points. The logo's 80-point width and height constraints are stored
 * on the cell so setup can shrink them. The cell is itself the top-level object, so it is wired
 * directly rather than through an owner.
 */
#include "app/Views/QVLivestreamTableViewCellNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLivestreamTableViewCell.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVLivestreamTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVLivestreamTableViewCell>(CGRectMake(0, 0, 320, 107));
    auto& content = *cell->contentView();
    auto logo = loading.make<QVPlaceHolderImageView>();
    logo->accessibilityIdentifier = "providerImageView";
    auto text = loading.make<UIView>();
    text->accessibilityIdentifier = "textView";
    auto start = loading.make<UILabel>();
    start->accessibilityIdentifier = "startTimeLabel";
    auto show = loading.make<UILabel>();
    show->accessibilityIdentifier = "showLabel";
    show->numberOfLines = 2;
    const QVNibViews views = {{"logo", logo}, {"text", text}};
    QVNibLayout(content, views, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[logo]-(16)-[text]-(indent)-|", "V:[text(64)]"});
    QVNibPin(content, logo, NSLayoutAttribute::CenterY);
    QVNibPin(content, text, NSLayoutAttribute::CenterY);
    QVNibLayout(*text, {{"start", start}, {"show", show}}, {},
                {"H:|[start]|", "H:|[show]|", "V:|[start(22)]-(2)-[show]|"});
    cell->imageWidthLayoutConstraint = QVNibConstraint(content, "H:[logo(80)]", views);
    cell->imageHeightLayoutConstraint = QVNibConstraint(content, "V:[logo(80)]", views);
    cell->providerImageView = logo;
    cell->textView = text;
    cell->startTimeLabel = start;
    cell->showLabel = show;
    return {cell};
}
