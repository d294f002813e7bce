/*
 * Builds the episode cell in code, with one layout for phones and one for pads, and wires its
 * outlets. The tile's width and height constraints are created here at a starting size and stored
 * on the cell, so setupWithShowName can resize the tile later. Phones get a 160 by 90 tile beside
 * the texts. Pads get a tile sized from the cell's width and height, with the texts below it.
 */
#include "app/Views/Show/QVShowEpisodeCollectionViewCellNib.h"

#include <algorithm>

#include "app/DataSources/QVBaseDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

namespace {

// The texts' height on pads: the 16 pt show line, a 4 pt gap, 44 pt for the two title lines, a 4
// pt gap, the 16 pt date and its 12 pt bottom margin.
constexpr CGFloat kPadTextsHeight = 16 + 4 + 44 + 4 + 16 + 12;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVShowEpisodeCollectionViewCellNib(UINibLoading& loading) {
    const bool pad = isPad();
    auto cell = loading.make<QVShowEpisodeCollectionViewCell>(CGRectMake(0, 0, 375, 118));
    cell->accessibilityIdentifier = "episodeCell";
    cell->setClipsToBounds(true);
    auto tile = QVBaseView::makeInNib<QVEpisodeView>(loading, CGRectMake(0, 0, 160, 90));
    auto texts = loading.make<UIView>();
    texts->accessibilityIdentifier = "episodeCell.moreInformation";
    auto show = loading.make<UILabel>();
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "episodeCell.title";
    title->numberOfLines = 2;
    auto date = loading.make<UILabel>();
    auto divider = loading.make<UIView>();
    auto rightDivider = loading.make<UIView>();
    auto& content = *cell->contentView();
    const CGFloat indent = QVStyleHelper::showTitlesIndent();
    CGSize imageSize = CGSizeMake(160, 90);
    if (pad) {
        // The picture fills the tile's width and leaves the texts below it their room: the
        // show line, two title lines and the date.
        const CGFloat width = QVBaseDataSource::cellWidthFittingNumberOfCells(3.1, 0, 6) - 6;
        const CGFloat room = QVStyleHelper::showEpisodeIPadCellHeight() - 6 - 8 - kPadTextsHeight;
        // The height is the 16:9 height capped by the room left after the 6 pt top and the 8 pt
        // gap. A 240 pt width gives 135, but a room of 120 cuts it to 120.
        imageSize = CGSizeMake(width, std::min(width * 9 / 16, room));
        // The texts start just under the tile (6 + height + 8), and the right-hand divider is 3 pt
        // wide here against 1 pt on phones.
        QVNibLayout(
            content,
            {{"tile", tile}, {"texts", texts}, {"divider", divider}, {"right", rightDivider}},
            {{"textsTop", 6 + imageSize.height + 8}},
            {"H:|-(3)-[tile]", "V:|-(6)-[tile]", "V:|-(textsTop)-[texts]|", "H:|-(3)-[texts]-(3)-|",
             "H:[right(3)]|", "V:|[right]|", "H:|[divider]|", "V:[divider(1)]|"});
    } else {
        QVNibLayout(
            content,
            {{"tile", tile}, {"texts", texts}, {"divider", divider}, {"right", rightDivider}},
            {{"indent", indent}},
            {"H:|-(indent)-[tile]-(12)-[texts]-(indent)-|", "V:|[texts]|", "H:[right(1)]|",
             "V:|[right]|", "H:|[divider]|", "V:[divider(1)]|"});
        // Phones centre the tile vertically, so a row taller than the tile leaves equal space
        // above and below it.
        QVNibPin(content, tile, NSLayoutAttribute::CenterY);
    }
    // Each label is tied to the region's own edges (the title has room for its two lines), so
    // that one layout pass places them all.
    const CGFloat top = pad ? 0 : 14;
    // The title's top is 20 pt under the show line's top (16 plus a 4 pt gap); the date is pinned
    // 14 pt above the bottom on phones and 12 pt on pads.
    QVNibLayout(*texts, {{"show", show}, {"title", title}, {"date", date}},
                {{"showTop", top}, {"titleTop", top + 16 + 4}, {"dateBottom", pad ? 12 : 14}},
                {"H:|[show]|", "H:|[title]|", "H:|[date]|", "V:|-(showTop)-[show(16)]",
                 "V:|-(titleTop)-[title]", "V:[date(16)]-(dateBottom)-|"});
    // Both size constraints are installed on the tile itself with no second item; the cell keeps
    // them so setupWithShowName can change their constants.
    cell->episodeImageContainerWidthConstraint =
        QVNibConstraint(*tile, tile, NSLayoutAttribute::Width, nullptr,
                        NSLayoutAttribute::NotAnAttribute, imageSize.width);
    cell->episodeImageContainerHeightConstraint =
        QVNibConstraint(*tile, tile, NSLayoutAttribute::Height, nullptr,
                        NSLayoutAttribute::NotAnAttribute, imageSize.height);
    cell->episodeView = tile;
    cell->moreInformationTouchRegion = texts;
    cell->showTitleLabel = show;
    cell->titleLabel = title;
    cell->dateLabel = date;
    cell->dividerView = divider;
    cell->rightSideDividerView = rightDivider;
    return {cell};
}
