#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"
#include "platform/ads/AdBannerView.h"
#include "shared/Models/QVAdditionalConfiguration.h"

class NSLayoutConstraint;
class QVSingleShow;

// A display-ad slot: a banner (320 x 50 on phones, 300 x 250 on pads) asked for once and kept
// across reuse until its data source invalidates it.
class QVAdCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    // Nothing when a request was made since the last invalidation.
    void initiateAdRequestWithAdParams(const QVAdParams& adParams);
    // The banner goes, and its late outcome can no longer reach the delegate.
    void invalidateAdRequest();
    // What the show page's data sources do with the cell: `delegate` hears of the ad; with
    // `shouldBeReloaded` the cell first drops its banner (and the flag is cleared); then the ad
    // of the page's parameters is asked for.
    void requestAdForPage(const std::shared_ptr<AdBannerViewDelegate>& delegate,
                          bool& shouldBeReloaded, const std::shared_ptr<QVSingleShow>& page);

    std::weak_ptr<UIView> adContainerView;
    std::weak_ptr<NSLayoutConstraint> adContainerViewWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> adContainerViewHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> adContainerViewTopConstraint;
    std::weak_ptr<NSLayoutConstraint> adContainerViewBottomConstraint;
    std::weak_ptr<AdBannerViewDelegate> bannerDelegate;
    bool adRequestMade = false;
    std::shared_ptr<AdBannerView> bannerView;
};
