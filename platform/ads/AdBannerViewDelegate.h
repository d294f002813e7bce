#pragma once

#include "platform/foundation/NSError.h"

class AdBannerView;

// Told how a banner's request went, on the main run loop. Both are optional.
class AdBannerViewDelegate {
  public:
    virtual ~AdBannerViewDelegate() = default;

    // The creative is on show.
    virtual void didReceiveAd(AdBannerView& /*bannerView*/) {}
    // The request brought no ad (AdErrorDomain); the banner shows what it showed before.
    virtual void didFailToReceiveAdWithError(AdBannerView& /*bannerView*/,
                                             const NSError& /*error*/) {}
};
