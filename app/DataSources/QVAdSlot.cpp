#include "app/DataSources/QVAdSlot.h"

#include "app/Views/Show/QVAdCell.h"

void QVAdSlot::invalidateAdRequest() {
    hasAd_ = true;
    adRequestShouldBeReloaded_ = true;
}

void QVAdSlot::_requestAdInCell(QVAdCell& cell, const std::shared_ptr<AdBannerViewDelegate>& self,
                                const std::shared_ptr<QVSingleShow>& page) {
    cell.requestAdForPage(self, adRequestShouldBeReloaded_, page);
}

void QVAdSlot::didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) {
    hasAd_ = false;
    if (const auto delegate = adBannerDelegate_.lock()) {
        delegate->didFailToReceiveAdWithError(bannerView, error);
    }
}
