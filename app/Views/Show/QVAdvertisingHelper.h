#pragma once

#include <memory>

#include "platform/ads/AdBannerView.h"
#include "shared/Models/QVAdditionalConfiguration.h"

// Turns ad parameters into a loading banner of the display-ad library.
class QVAdvertisingHelper {
  public:
    // The app parameters' ad parameters overlaid with `adParams`: "slotname" is the ad unit, the
    // rest the targeting. A banner without an ad unit reports a failure and sends nothing.
    static std::shared_ptr<AdBannerView> bannerViewForAdParams(
        const QVAdParams& adParams, const std::weak_ptr<AdBannerViewDelegate>& delegate,
        AdSize size);
};
