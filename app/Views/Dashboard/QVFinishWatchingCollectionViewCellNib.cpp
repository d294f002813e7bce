/*
 * Builds the finish-watching cell in code: a horizontally scrolling strip above a 2-point divider,
 * with 10 points between the strip's bottom and the cell's bottom. The strip's top constraint is
 * made separately so the cell can keep it as the outlet that awakeFromNib adjusts.
 */
#include "app/Views/Dashboard/QVFinishWatchingCollectionViewCellNib.h"

#include "app/Views/Dashboard/QVFinishWatchingCollectionViewCell.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/Sections/QVCenterCellCollectionViewFlowLayout.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"

std::vector<std::shared_ptr<NSObject>> QVFinishWatchingCollectionViewCellNib(
    UINibLoading& loading) {
    auto cell = loading.make<QVFinishWatchingCollectionViewCell>(CGRectMake(0, 0, 375, 199));
    cell->accessibilityIdentifier = "finishWatching";
    // The scroll direction is set on the layout before the collection view is made with it.
    auto layout = std::make_shared<QVCenterCellCollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    // 189 is the cell's 199 less the 10-point gap below the strip.
    auto strip = loading.make<UICollectionView>(CGRectMake(0, 0, 375, 189), layout);
    strip->accessibilityIdentifier = "finishWatching.collection";
    strip->showsHorizontalScrollIndicator = false;
    strip->alwaysBounceHorizontal = true;
    auto divider = loading.make<UIView>();
    auto& content = *cell->contentView();
    QVNibLayout(content, {{"strip", strip}, {"divider", divider}}, {},
                {"H:|[strip]|", "V:[strip]-(10)-|", "H:|[divider]|", "V:[divider(2)]|"});
    // Constant 0 is only a start; awakeFromNib sets the phone or pad value.
    const auto top = NSLayoutConstraint::constraintWithItem(
        strip, NSLayoutAttribute::Top, NSLayoutRelation::Equal, cell->contentView(),
        NSLayoutAttribute::Top, 1, 0);
    content.addConstraint(top);
    cell->collectionView = strip;
    cell->dividerView = divider;
    cell->verticalSpacingConstraint = top;
    return {cell};
}
