/*
 * Declares the show-page extras strip. Its show, videos and selection delegate are public fields,
 * filled through setupForShow and read by every collection callback.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/DataSources/QVBaseDataSource.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"

class QVShow;
class QVVideoObject;

// The show page's horizontal strip of extras (clips); a tap plays one, the more-information
// area opens its details.
class QVExtrasDataSource : public QVBaseDataSource {
  public:
    // Replaces both fields but reloads nothing; the owner must reload the collection view
    // afterwards.
    void setupForShow(std::shared_ptr<QVShow> show,
                      std::vector<std::shared_ptr<QVVideoObject>> videos);
    void registerWithCollectionView(UICollectionView& collectionView) override;

    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 UICollectionViewLayout& layout,
                                                 const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                       UICollectionViewLayout& layout,
                                                       long section) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;

    std::shared_ptr<QVShow> show;
    std::vector<std::shared_ptr<QVVideoObject>> videos;
    // A weak pointer, so the strip does not keep its delegate alive. It is passed to each cell's
    // more-information callback and to QVSelectVideo on a tap.
    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate;
};
