/*
 * Builds the search table's nibs in code. Each function makes a cell or header view at a nominal
 * frame and creates its subviews. It lays them out with visual-format constraints against the
 * dashboard's title indent and stores them in the class's outlets. The constraints that setup code
 * later changes are kept in outlets too. Each function returns the single top-level object.
 */
#include "app/Views/QVSearchNibs.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVSeachNoResultsTableViewCell.h"
#include "app/Views/QVSearchChannelTableViewCell.h"
#include "app/Views/QVSearchGenreShowTableViewCell.h"
#include "app/Views/QVSearchGenreTableViewCell.h"
#include "app/Views/QVSearchGenresHeaderView.h"
#include "app/Views/QVSearchRecentShowsTableViewCell.h"
#include "app/Views/QVSearchShowTableViewCell.h"
#include "platform/ui/UIImage.h"

namespace {

// The divider along the row's bottom edge, from the titles' indent.
std::shared_ptr<UIView> addDivider(UINibLoading& loading, UIView& content) {
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    // The divider is 1 point high, flush with the bottom and right edges, and starts at the
    // indent.
    QVNibLayout(content, {{"divider", divider}},
                {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[divider]|", "V:[divider(1)]|"});
    return divider;
}

// A cell whose one label spans the row, with the divider under it.
template <typename Cell>
std::vector<std::shared_ptr<NSObject>> labelRow(UINibLoading& loading, const char* labelName,
                                                std::weak_ptr<UILabel> Cell::*labelOutlet) {
    // The 320×46 frame is only a starting size; the label is held 12 points from the row's top and
    // bottom.
    auto cell = loading.make<Cell>(CGRectMake(0, 0, 320, 46));
    auto& content = *cell->contentView();
    auto label = QVNibNamed<UILabel>(loading, labelName);
    QVNibLayout(content, {{"label", label}}, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[label]-(indent)-|", "V:|-(12)-[label]-(12)-|"});
    (*cell).*labelOutlet = label;
    cell->dividerView = addDivider(loading, content);
    return {cell};
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVSearchRecentShowsTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSearchRecentShowsTableViewCell>(CGRectMake(0, 0, 320, 46));
    auto& content = *cell->contentView();
    auto title = QVNibNamed<UILabel>(loading, "showTitleLabel");
    auto remove = loading.make<UIButton>();
    remove->accessibilityIdentifier = "removeButton";
    remove->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    QVNibLayout(content, {{"title", title}, {"remove", remove}},
                {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                // The title stops short of the button (8 + 44 + 4), each pinned to the row alone.
                {"H:|-(indent)-[title]-(56)-|", "H:[remove(44)]-(4)-|", "V:|-(12)-[title]-(12)-|",
                 "V:[remove(44)]"});
    // The 44-point button is centred vertically, not tied to the row's top or bottom.
    QVNibPin(content, remove, NSLayoutAttribute::CenterY);
    cell->showTitleLabel = title;
    cell->removeButton = remove;
    cell->dividerView = addDivider(loading, content);
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVSeachNoResultsTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSeachNoResultsTableViewCell>(CGRectMake(0, 0, 320, 96));
    auto label = QVNibNamed<UILabel>(loading, "noResultsLabel");
    // numberOfLines 0 lets the message wrap over as many lines as it needs, with 40 points above
    // and below it.
    label->numberOfLines = 0;
    QVNibLayout(*cell->contentView(), {{"label", label}},
                {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[label]-(indent)-|", "V:|-(40)-[label]-(40)-|"});
    cell->noResultsLabel = label;
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVSearchShowTableViewCellNib(UINibLoading& loading) {
    // This is the same single-label row as the genre row; only the label name and outlet differ.
    return labelRow(loading, "showTitleLabel", &QVSearchShowTableViewCell::showTitleLabel);
}

std::vector<std::shared_ptr<NSObject>> QVSearchGenreTableViewCellNib(UINibLoading& loading) {
    return labelRow(loading, "genreNameLabel", &QVSearchGenreTableViewCell::genreNameLabel);
}

std::vector<std::shared_ptr<NSObject>> QVSearchChannelTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSearchChannelTableViewCell>(CGRectMake(0, 0, 320, 60));
    auto& content = *cell->contentView();
    auto logo = loading.make<QVPlaceHolderImageView>();
    logo->accessibilityIdentifier = "channelLogoImageView";
    auto label = QVNibNamed<UILabel>(loading, "channelLabel");
    const QVNibViews views = {{"logo", logo}, {"label", label}};
    // The logo is set 16 points before the label, and both sit between the indents.
    QVNibLayout(content, views, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[logo]-(16)-[label]-(indent)-|"});
    // The label is centred vertically beside the logo.
    QVNibPin(content, label, NSLayoutAttribute::CenterY);
    // The logo's top, bottom and width constraints are made apart from the layout and kept in
    // outlets, so code holding the cell can change them.
    cell->imageTopConstraint = QVNibConstraint(content, "V:|-(10)-[logo]", views);
    cell->imageBottomConstraint = QVNibConstraint(content, "V:[logo]-(10)-|", views);
    // The logo is 96 wide. Its height comes from the 10-point margins, so in the nominal 60-point
    // row it is 40 high.
    cell->imageWidthConstraint = QVNibConstraint(content, "H:[logo(96)]", views);
    cell->channelLogoImageView = logo;
    cell->channelLabel = label;
    cell->dividerView = addDivider(loading, content);
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVSearchGenreShowTableViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSearchGenreShowTableViewCell>(CGRectMake(0, 0, 320, 120));
    auto& content = *cell->contentView();
    auto image = loading.make<QVPlaceHolderImageView>();
    image->accessibilityIdentifier = "showImageView";
    // The image is clipped to its bounds, and the title gets up to two lines.
    image->setClipsToBounds(true);
    auto title = QVNibNamed<UILabel>(loading, "showTitleLabel");
    title->numberOfLines = 2;
    const QVNibViews views = {{"image", image}, {"title", title}};
    QVNibLayout(content, views, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[image]-(16)-[title]-(indent)-|", "V:|-(10)-[image]-(10)-|"});
    QVNibPin(content, title, NSLayoutAttribute::CenterY);
    // 136×100 matches the small-screen tile. With 10 points above and below, that fills the
    // nominal 120-point row. setupWithShow resets both constants for each screen size.
    cell->showImageViewWidthConstraint = QVNibConstraint(content, "H:[image(136)]", views);
    cell->showImageViewHeightConstraint = QVNibConstraint(content, "V:[image(100)]", views);
    cell->showImageView = image;
    cell->showTitleLabel = title;
    cell->dividerView = addDivider(loading, content);
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVSearchGenresHeaderViewNib(UINibLoading& loading) {
    // 72 matches viewHeight on screens that are not Small.
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 72)));
    content->setBackgroundColor(QVStyleHelper::blackColor());
    auto title = QVNibNamed<UILabel>(loading, "titleLabel");
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    const QVNibViews views = {{"title", title}, {"divider", divider}};
    QVNibLayout(*content, views, {{"indent", QVStyleHelper::dashboardTitlesIndent()}},
                {"H:|-(indent)-[title]-(indent)-|", "H:|-(indent)-[divider]|", "V:[divider(1)]|"});
    // The top of 30 and the bottom of 16 are what setupWithTitle changes to 20 and 10 on small
    // screens.
    const auto top = QVNibConstraint(*content, "V:|-(30)-[title]", views);
    const auto bottom = QVNibConstraint(*content, "V:[title]-(16)-|", views);
    // The outlets go to the owner, not to the returned content view. With no owner they stay empty
    // and setupWithTitle changes nothing.
    if (const auto owner = loading.owner<QVSearchGenresHeaderView>()) {
        owner->titleLabel = title;
        owner->dividerView = divider;
        owner->labelTopConstraint = top;
        owner->labelBottomConstraint = bottom;
    }
    return {content};
}
