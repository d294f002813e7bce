#pragma once

#include <memory>

#include "app/DataSources/QVAdSlot.h"
#include "app/DataSources/QVBaseDataSource.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"

class QVSingleShow;
class QVVideoObject;

// The pad show page's horizontal strip of episodes with one ad slot after the second episode
// (after the first when there is only one). A failed ad takes the slot out of this strip.
class QVShowEpisodesDataSource : public QVBaseDataSource, public QVAdSlot {
  public:
    void setupWithShow(std::shared_ptr<QVSingleShow> page);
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
    void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                         const NSIndexPath& indexPath) override;

    // Where the ad sits; none without an ad.
    std::optional<long> adItem() const;
    // The episode shown by a non-ad item.
    std::shared_ptr<QVVideoObject> episodeForItem(long item) const;

    void setSelectionDelegate(std::weak_ptr<QVSectionsSelectionDelegate> delegate) {
        selectionDelegate_ = std::move(delegate);
    }

  private:
    long _episodeCount() const;

    std::shared_ptr<QVSingleShow> showPage_;
    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate_;
};
