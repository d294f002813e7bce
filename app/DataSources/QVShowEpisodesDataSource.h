#pragma once

#include <memory>

#include "app/DataSources/QVBaseDataSource.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "platform/ads/AdBannerViewDelegate.h"

class QVSingleShow;
class QVVideoObject;

// The pad show page's horizontal strip of episodes with one ad slot after the second episode
// (after the first when there is only one). A failed ad takes the slot out of this strip.
class QVShowEpisodesDataSource : public QVBaseDataSource, public AdBannerViewDelegate {
  public:
    void setupWithShow(std::shared_ptr<QVSingleShow> page);
    void invalidateAdRequest();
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
    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

    // Where the ad sits; none without an ad.
    std::optional<long> adItem() const;
    // The episode shown by a non-ad item.
    std::shared_ptr<QVVideoObject> episodeForItem(long item) const;

    bool hasAd() const { return hasAd_; }
    void setSelectionDelegate(std::weak_ptr<QVSectionsSelectionDelegate> delegate) {
        selectionDelegate_ = std::move(delegate);
    }
    // Hears of the ad's failure after the strip has taken the slot out.
    void setAdBannerDelegate(std::weak_ptr<AdBannerViewDelegate> delegate) {
        adBannerDelegate_ = std::move(delegate);
    }

  private:
    long _episodeCount() const;

    std::shared_ptr<QVSingleShow> showPage_;
    bool hasAd_ = true;
    bool adRequestShouldBeReloaded_ = true;
    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate_;
    std::weak_ptr<AdBannerViewDelegate> adBannerDelegate_;
};
