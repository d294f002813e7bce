#pragma once

#include <memory>
#include <string>

#include "platform/ui/NSIndexPath.h"

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

// What a collection view shows. The counts and the cells are required; a collection view asks
// for a supplementary view only where its layout places one of non-zero size.
class UICollectionViewDataSource {
  public:
    virtual ~UICollectionViewDataSource() = default;

    virtual long numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
        return 1;
    }
    virtual long numberOfItemsInSection(UICollectionView& collectionView, long section) = 0;
    // A dequeued cell, set up for the item; answering none is a programming error.
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) = 0;
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        UICollectionView& /*collectionView*/, const std::string& /*kind*/,
        const NSIndexPath& /*indexPath*/) {
        return nullptr;
    }
};
