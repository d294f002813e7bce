#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NSObject.h"
#include "platform/ui/UICollectionViewLayoutAttributes.h"

class UICollectionView;

// Places the elements of a collection view. The collection view prepares it before asking
// anything and again after each invalidation; subclasses compute in prepareLayout and answer
// the queries from what they computed. Queries prepare an invalid layout first, so they may be
// asked at any time.
class UICollectionViewLayout : public NSObject {
  public:
    // The collection view using this layout (it clears the link when it goes).
    UICollectionView* collectionView() const { return collectionView_; }

    // The layout is computed again before its next use; the collection view lays out again.
    virtual void invalidateLayout();
    virtual void prepareLayout() {}

    virtual CGSize collectionViewContentSize() { return CGSizeZero; }
    // The attributes of every element whose frame meets `rect`.
    virtual std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
    layoutAttributesForElementsInRect(const CGRect& /*rect*/) {
        return {};
    }
    // Nothing for a path the layout does not place.
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const NSIndexPath& /*indexPath*/) {
        return nullptr;
    }
    virtual std::shared_ptr<UICollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const std::string& /*kind*/,
                                               const NSIndexPath& /*indexPath*/) {
        return nullptr;
    }

    // Where an item inserted (or reloaded) by an animated update starts, before it animates to
    // its final attributes; nothing: it appears in place.
    virtual std::shared_ptr<UICollectionViewLayoutAttributes>
    initialLayoutAttributesForAppearingItemAtIndexPath(const NSIndexPath& /*indexPath*/) {
        return nullptr;
    }

    // Asked whenever the collection view's bounds change (scrolling moves their origin).
    virtual bool shouldInvalidateLayoutForBoundsChange(const CGRect& /*newBounds*/) {
        return false;
    }

    // Where a fling stops, given where it would stop and the velocity (points per millisecond)
    // the finger left it with: the proposal itself by default.
    virtual CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset,
                                                                CGPoint /*velocity*/) {
        return proposedContentOffset;
    }

    void _setCollectionView(UICollectionView* collectionView) { collectionView_ = collectionView; }
    void _prepareIfNeeded();
    bool _isPrepared() const { return prepared_; }

  private:
    UICollectionView* collectionView_ = nullptr;
    bool prepared_ = false;
};
