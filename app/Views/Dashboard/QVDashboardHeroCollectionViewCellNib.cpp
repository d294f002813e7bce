/*
 * Builds the hero cell's views in code and wires its outlets. The art fills the cell, a divider
 * runs along the bottom, the title band sits just above the divider, and the label sits inside the
 * band. The constraints that awakeFromNib later changes are made one by one, because they must be
 * kept as outlets. The cell is the only top-level object returned, and the 375-point frames are
 * only starting sizes for Auto Layout.
 */
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCellNib.h"

#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCell.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

namespace {

// Used both as the divider's height and as the gap below the band, so the band rests exactly on
// the divider.
constexpr CGFloat kDividerHeight = 2;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVDashboardHeroCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVDashboardHeroCollectionViewCell>(CGRectMake(0, 0, 375, 375));
    cell->accessibilityIdentifier = "heroCell";
    cell->setClipsToBounds(true);
    auto image = loading.make<QVPlaceHolderImageView>(CGRectMake(0, 0, 375, 375));
    image->accessibilityIdentifier = "heroCell.image";
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto band = loading.make<UIView>();
    auto name = loading.make<UILabel>();
    name->accessibilityIdentifier = "heroCell.title";
    auto divider = loading.make<UIView>();
    auto& content = *cell->contentView();
    // Back to front.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{image, band, divider}) {
        content.addSubview(view);
    }
    // The band gets no top edge here: its height constraint and its bottom gap fix its place.
    QVNibLayout(content, {{"image", image}, {"band", band}, {"divider", divider}},
                {{"divider", kDividerHeight}},
                {"H:|[image]|", "V:|[image]|", "H:|[divider]|", "V:[divider(divider)]|",
                 "H:|[band]|", "V:[band]-(divider)-|"});
    // 54 is the nib's 16 top, 30 title and 8 bottom; awakeFromNib replaces it with the styled sum.
    const auto bandHeight = NSLayoutConstraint::constraintWithItem(
        band, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 54);
    content.addConstraint(bandHeight);
    // Only the trailing inset comes from the format string; leading, top and bottom are made
    // separately because they become outlets.
    QVNibLayout(*band, {{"name", name}}, {}, {"H:[name]-(15)-|"});
    const auto leading = NSLayoutConstraint::constraintWithItem(name, NSLayoutAttribute::Leading,
                                                                NSLayoutRelation::Equal, band,
                                                                NSLayoutAttribute::Leading, 1, 15);
    const auto top = NSLayoutConstraint::constraintWithItem(
        name, NSLayoutAttribute::Top, NSLayoutRelation::Equal, band, NSLayoutAttribute::Top, 1, 16);
    // Written band-to-name, so a positive 8 puts the band's bottom 8 points below the label's.
    const auto bottom = NSLayoutConstraint::constraintWithItem(band, NSLayoutAttribute::Bottom,
                                                               NSLayoutRelation::Equal, name,
                                                               NSLayoutAttribute::Bottom, 1, 8);
    band->addConstraints({leading, top, bottom});
    // The outlets are weak references, so they stay valid only while the cell's view tree keeps
    // these objects.
    cell->showNameContainerHeightConstraint = bandHeight;
    cell->imageView = image;
    cell->showNameContainer = band;
    cell->showName = name;
    cell->dividerView = divider;
    cell->titleLeadingConstraint = leading;
    cell->titleTopConstraint = top;
    cell->titleBottomConstraint = bottom;
    return {cell};
}
