/*
 * Sets the start state of items appearing in a chosen section: one collection-view width to the
 * right and fully transparent. The collection view animates them from there to their normal
 * attributes, while items of other sections start where they end.
 */
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"

#include "platform/ui/UICollectionView.h"

std::shared_ptr<UICollectionViewLayoutAttributes>
QVCellAnimationCellectionViewFlowLayout::initialLayoutAttributesForAppearingItemAtIndexPath(
    const NSIndexPath& indexPath) {
    const auto final = layoutAttributesForItemAtIndexPath(indexPath);
    if (!final) {
        return nullptr;
    }
    auto attributes = final->copy();
    if (sectionsToAnimate.count(indexPath.section) != 0 && collectionView()) {
        // With a 320-point-wide view, an item whose final x is 16 is first drawn at 336 and slides
        // left into place as its alpha rises from 0.
        attributes->transform3D =
            CATransform3DMakeTranslation(collectionView()->bounds().size.width, 0, 0);
        attributes->alpha = 0;
    }
    return attributes;
}
