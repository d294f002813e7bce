/*
 * Chooses where a horizontal scroll comes to rest on phones. Among the cells laid out in the
 * view's current bounds, the one whose centre lies nearest the middle of the proposed rest
 * position is centred in the view. The first cell rests at offset 0 and the last flush with the
 * content's end. Pads, a missing collection view and an empty layout fall back to the flow
 * layout's own choice.
 */
#include "app/Views/Sections/QVCenterCellCollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/ui/UICollectionView.h"

CGPoint QVCenterCellCollectionViewFlowLayout::targetContentOffsetForProposedContentOffset(
    CGPoint proposed, CGPoint velocity) {
    UICollectionView* view = collectionView();
    if (!isPhone() || view == nullptr) {
        return UICollectionViewFlowLayout::targetContentOffsetForProposedContentOffset(proposed,
                                                                                       velocity);
    }
    const CGRect bounds = view->bounds();
    const auto attributes = layoutAttributesForElementsInRect(bounds);
    if (attributes.empty()) {
        return UICollectionViewFlowLayout::targetContentOffsetForProposedContentOffset(proposed,
                                                                                       velocity);
    }
    // This is the middle of the view at the proposed offset: a proposed x of 500 in a 320-wide
    // view gives 660.
    const CGFloat middle = proposed.x + bounds.size.width / 2;
    std::shared_ptr<UICollectionViewLayoutAttributes> nearest;
    for (const auto& candidate : attributes) {
        // Supplementary and decoration views are skipped, and on a tie the earlier cell is kept.
        if (candidate->representedElementCategory() != UICollectionElementCategory::Cell) {
            continue;
        }
        if (!nearest ||
            std::fabs(candidate->center.x - middle) < std::fabs(nearest->center.x - middle)) {
            nearest = candidate;
        }
    }
    CGFloat x = 0;
    // With no cell found, or with the first cell nearest, x stays 0.
    if (nearest && nearest->indexPath.item != 0) {
        const long last = view->numberOfItemsInSection(nearest->indexPath.section) - 1;
        // The last cell rests flush right, so content 1200 wide in a 320-wide frame gives 880. Any
        // other cell is centred, so a centre of 700 gives 540.
        x = nearest->indexPath.item == last
                ? std::round(collectionViewContentSize().width - view->frame().size.width)
                : std::round(nearest->center.x - bounds.size.width / 2);
    }
    // Content narrower than the view stops at its start, never before it.
    return {std::max<CGFloat>(x, 0), proposed.y};
}
