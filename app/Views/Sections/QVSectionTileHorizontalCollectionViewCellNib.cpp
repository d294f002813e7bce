/*
 * Builds the belt cell in code: a 320 by 130 cell whose content view is filled edge to edge by a
 * black horizontal collection view. The collection view uses the centring layout and is connected
 * to the cell's showCollectionView outlet.
 */
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCellNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/Sections/QVCenterCellCollectionViewFlowLayout.h"
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCell.h"
#include "platform/ui/UICollectionView.h"

std::vector<std::shared_ptr<NSObject>> QVSectionTileHorizontalCollectionViewCellNib(
    UINibLoading& loading) {
    auto cell = loading.make<QVSectionTileHorizontalCollectionViewCell>(CGRectMake(0, 0, 320, 130));
    cell->accessibilityIdentifier = "showBelt";
    // This layout decides where a fling stops, centring the tile nearest the middle on phones.
    auto layout = std::make_shared<QVCenterCellCollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(2);
    auto belt = loading.make<UICollectionView>(CGRectMake(0, 0, 320, 130), layout);
    belt->accessibilityIdentifier = "showBelt.collection";
    belt->setBackgroundColor(QVStyleHelper::blackColor());
    belt->showsHorizontalScrollIndicator = false;
    // Bouncing even when all tiles fit in the width keeps the belt draggable when a section has
    // only a few shows.
    belt->alwaysBounceHorizontal = true;
    QVNibLayout(*cell->contentView(), {{"belt", belt}}, {}, {"H:|[belt]|", "V:|[belt]|"});
    cell->showCollectionView = belt;
    return {cell};
}
