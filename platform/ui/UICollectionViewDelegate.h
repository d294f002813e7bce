#pragma once

#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

// What a collection view tells about its items; also its scroll view's delegate. Every method
// is optional.
class UICollectionViewDelegate : public UIScrollViewDelegate {
  public:
    // A touch on an item selects it only when this answers true.
    virtual bool shouldSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                             const NSIndexPath& /*indexPath*/) {
        return true;
    }
    virtual void didSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                          const NSIndexPath& /*indexPath*/) {}
    virtual bool shouldDeselectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                               const NSIndexPath& /*indexPath*/) {
        return true;
    }
    virtual void didDeselectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                            const NSIndexPath& /*indexPath*/) {}

    // Just before a cell is shown (it is set up and placed, not yet in the view).
    virtual void willDisplayCell(UICollectionView& /*collectionView*/,
                                 UICollectionViewCell& /*cell*/, const NSIndexPath& /*indexPath*/) {
    }
    // After a cell left the view (scrolled out, deleted or reloaded).
    virtual void didEndDisplayingCell(UICollectionView& /*collectionView*/,
                                      UICollectionViewCell& /*cell*/,
                                      const NSIndexPath& /*indexPath*/) {}
    virtual void willDisplaySupplementaryView(UICollectionView& /*collectionView*/,
                                              UICollectionReusableView& /*view*/,
                                              const std::string& /*kind*/,
                                              const NSIndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingSupplementaryView(UICollectionView& /*collectionView*/,
                                                   UICollectionReusableView& /*view*/,
                                                   const std::string& /*kind*/,
                                                   const NSIndexPath& /*indexPath*/) {}
};
