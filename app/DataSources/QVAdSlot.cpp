/*
 * Keeps the slot's flags. Invalidation brings the slot back and asks the next cell request to
 * reload, and a failed request removes the slot before the delegate hears.
 */
#include "app/DataSources/QVAdSlot.h"

#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Show/QVAdCell.h"

void QVAdSlot::invalidateAdRequest() {
    hasAd_ = true;
    adRequestShouldBeReloaded_ = true;
}

std::shared_ptr<QVAdCell> QVAdSlot::_adCell(UICollectionView& collectionView,
                                            const NSIndexPath& indexPath,
                                            const std::shared_ptr<AdBannerViewDelegate>& self,
                                            const std::shared_ptr<QVSingleShow>& page) {
    auto cell = QVDequeueReusableCell<QVAdCell>(collectionView, indexPath);
    cell->requestAdForPage(self, adRequestShouldBeReloaded_, page);
    return cell;
}

void QVAdSlot::didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) {
    hasAd_ = false;
    // The delegate is held weakly; once it is gone, only the slot's flag changes.
    if (const auto delegate = adBannerDelegate_.lock()) {
        delegate->didFailToReceiveAdWithError(bannerView, error);
    }
}
