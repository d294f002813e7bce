#pragma once

#include <memory>

#include "platform/ads/AdBannerViewDelegate.h"

class NSIndexPath;
class QVAdCell;
class QVSingleShow;
class UICollectionView;

// The one display-ad slot among a show's episodes, as the page's phone rows and the pad's strip
// both keep it: it stays until a request brings no ad, and after `invalidateAdRequest` its cell
// drops the banner it kept and asks afresh. The data source is the banner's delegate.
class QVAdSlot : public AdBannerViewDelegate {
  public:
    // The slot is back and its cell's next request starts afresh.
    void invalidateAdRequest();
    bool hasAd() const { return hasAd_; }
    // Hears of the ad's failure once its slot is out.
    void setAdBannerDelegate(std::weak_ptr<AdBannerViewDelegate> delegate) {
        adBannerDelegate_ = std::move(delegate);
    }

    // The slot goes, then the delegate hears.
    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

  protected:
    QVAdSlot() = default;

    // The slot's cell, asking for the ad of `page`, told to `self` (the data source).
    std::shared_ptr<QVAdCell> _adCell(UICollectionView& collectionView,
                                      const NSIndexPath& indexPath,
                                      const std::shared_ptr<AdBannerViewDelegate>& self,
                                      const std::shared_ptr<QVSingleShow>& page);
    // The slot goes without a word to the delegate.
    void _removeAd() { hasAd_ = false; }

  private:
    bool hasAd_ = true;
    bool adRequestShouldBeReloaded_ = true;
    std::weak_ptr<AdBannerViewDelegate> adBannerDelegate_;
};
