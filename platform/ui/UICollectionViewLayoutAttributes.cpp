/*
 * Factories for layout attributes: a cell's attributes carry only its index path, with every other
 * field at its default.
 */
#include "platform/ui/UICollectionViewLayoutAttributes.h"

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
    const NSIndexPath& indexPath) {
    auto attributes = std::make_shared<UICollectionViewLayoutAttributes>();
    attributes->indexPath = indexPath;
    return attributes;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const NSIndexPath& indexPath) {
    // A supplementary view starts as cell attributes for the same path, then switches category and
    // records its kind.
    auto attributes = layoutAttributesForCellWithIndexPath(indexPath);
    attributes->category_ = UICollectionElementCategory::SupplementaryView;
    attributes->kind_ = kind;
    return attributes;
}
