#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdBannerViewDelegate.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSURL.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

// A display-ad banner. loadRequest asks the ad server (AdServerSettings) over HTTPS for an ad of
// the banner's unit and size with the request's targeting, then loads its creative image into the
// banner; a tap opens the ad's click-through URL. The delegate (held weakly) hears of the outcome
// on a later turn of the main run loop. A new load, or the banner going away, abandons the
// request before: its outcome is never reported. Main run loop only.
class AdBannerView : public UIView {
  public:
    static constexpr const char* kAccessibilityIdentifier = "adBannerView";
    // Seconds the ad server's answer, and then the creative, may take each.
    static constexpr double kDefaultTimeoutInterval = 10;

    static std::shared_ptr<AdBannerView> make(AdSize adSize);

    AdSize adSize() const { return adSize_; }

    std::string adUnitID;
    std::weak_ptr<AdBannerViewDelegate> delegate;
    // The screen the click-through is opened over.
    std::weak_ptr<UIViewController> rootViewController;
    double timeoutInterval = kDefaultTimeoutInterval;

    void loadRequest(const AdRequest& request);

    // What the banner shows: the creative of the last ad received.
    const std::shared_ptr<UIImageView>& creativeView() const { return creativeView_; }
    // The click-through of the ad on show, if any.
    const std::optional<NSURL>& clickThroughURL() const { return clickThroughURL_; }

    // Opens the click-through URL of the ad on show (the banner's tap action).
    void adTapped();

  private:
    explicit AdBannerView(AdSize adSize);

    AdSize adSize_;
    std::shared_ptr<UIImageView> creativeView_;
    std::optional<NSURL> clickThroughURL_;
    // Counts loads, so that an abandoned one's answer is recognised and dropped.
    std::uint64_t loadNumber_ = 0;
    Cancellation pendingRequest_;

    void _received(std::uint64_t load, long statusCode, const std::string& body);
    void _showCreative(std::uint64_t load, const NSURL& creative,
                       std::optional<NSURL> clickThrough);
    void _failed(std::uint64_t load, const NSError& error);
};
