/*
 * Invalidation clears the prepared flag and asks the collection view to lay out again; preparation
 * reruns prepareLayout once per invalidation.
 */
#include "platform/ui/UICollectionViewLayout.h"

#include "platform/ui/UICollectionView.h"

void UICollectionViewLayout::invalidateLayout() {
    prepared_ = false;
    if (collectionView_) {
        collectionView_->setNeedsLayout();
    }
}

void UICollectionViewLayout::_prepareIfNeeded() {
    if (!prepared_) {
        // The flag is set before calling prepareLayout, so a _prepareIfNeeded reached from inside
        // it does not start it again.
        prepared_ = true;
        prepareLayout();
    }
}
