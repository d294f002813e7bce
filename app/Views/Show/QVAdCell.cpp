/*
 * Manages the single banner an ad cell shows. requestAdForPage records the delegate, drops the
 * current banner when the caller's reload flag is set, and then calls
 * initiateAdRequestWithAdParams. That method makes at most one request until invalidateAdRequest
 * clears adRequestMade. A new banner is pinned to fill the ad container, which on pads is first
 * resized to the banner's size.
 */
#include "app/Views/Show/QVAdCell.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Show/QVAdvertisingHelper.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "shared/Models/QVSingleShow.h"

void QVAdCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    setBackgroundColor(QVStyleHelper::blackColor());
    adContainerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
}

void QVAdCell::initiateAdRequestWithAdParams(const QVAdParams& adParams) {
    // A second call before invalidation keeps the existing banner, even when the parameters
    // differ.
    if (adRequestMade) {
        return;
    }
    adRequestMade = true;
    const bool pad = isPad();
    const AdSize size = pad ? kAdSizeMediumRectangle : kAdSizeBanner;
    bannerView = QVAdvertisingHelper::bannerViewForAdParams(adParams, bannerDelegate, size);
    const auto container = adContainerView.lock();
    bannerView->translatesAutoresizingMaskIntoConstraints = false;
    // On pads the container takes exactly the rectangle's size and loses its top and bottom
    // spacing; on phones its constraints keep their built values.
    if (pad) {
        adContainerViewWidthConstraint.lock()->setConstant(size.width);
        adContainerViewHeightConstraint.lock()->setConstant(size.height);
        adContainerViewTopConstraint.lock()->setConstant(0);
        adContainerViewBottomConstraint.lock()->setConstant(0);
    }
    container->addSubview(bannerView);
    // The banner is pinned to all four edges of the container, so the container's constraints
    // decide the banner's size.
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", bannerView}};
    container->addConstraints(
        NSLayoutConstraint::constraintsWithVisualFormat("H:|[view]|", {}, {}, views));
    container->addConstraints(
        NSLayoutConstraint::constraintsWithVisualFormat("V:|[view]|", {}, {}, views));
}

void QVAdCell::invalidateAdRequest() {
    // The flag is cleared first, so even a cell without a banner accepts the next request.
    adRequestMade = false;
    if (bannerView) {
        // A superseded banner's late failure must not take the new slot away.
        bannerView->delegate.reset();
        bannerView->removeFromSuperview();
        bannerView = nullptr;
    }
}

void QVAdCell::requestAdForPage(const std::shared_ptr<AdBannerViewDelegate>& delegate,
                                bool& shouldBeReloaded, const std::shared_ptr<QVSingleShow>& page) {
    // The delegate is stored before any request so the banner made below receives it; the cell
    // holds it only weakly.
    bannerDelegate = delegate;
    if (shouldBeReloaded) {
        invalidateAdRequest();
        // Clearing the caller's flag means the next call keeps the banner unless the caller sets
        // the flag again.
        shouldBeReloaded = false;
    }
    // Without a page or its configuration, default parameters are passed; these are no object, so
    // only the app-wide parameters apply.
    initiateAdRequestWithAdParams(page && page->configuration ? page->configuration->staticAdParams
                                                              : QVAdParams());
}
