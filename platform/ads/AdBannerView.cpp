/*
 * Loads a banner ad in two steps. loadRequest posts the unit, size, screen scale and targeting as
 * JSON to the ad server. _received checks the status and reads the creative and click-through URLs
 * from the answer, and _showCreative downloads the creative into the image view. Each step carries
 * the load number taken at the start of loadRequest and does nothing once loadNumber_ has moved
 * on, so only the latest load may change the view, the click-through or the delegate. Callbacks
 * hold the banner weakly, and each failure path ends in _failed, which logs and tells the
 * delegate.
 */
#include "platform/ads/AdBannerView.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ads/AdError.h"
#include "platform/ads/AdServerSettings.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/images/UIImageView+ImageLoading.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// The server answers 204 when it has no ad for the unit, and that is reported as no fill rather
// than as a server error.
constexpr long kNoContent = 204;

// The URL under `key` of the server's answer, when it holds one.
std::optional<NSURL> urlIn(const nlohmann::json& answer, const char* key) {
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_string()) {
        return std::nullopt;
    }
    auto url = NSURL::URLWithString(found->get<std::string>());
    if (!url || (url->scheme() != "https" && url->scheme() != "http")) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

std::shared_ptr<AdBannerView> AdBannerView::make(AdSize adSize) {
    // The tap recognizer needs the banner as a shared_ptr, which the constructor cannot hand out,
    // so it is attached here once the banner is owned.
    std::shared_ptr<AdBannerView> banner(new AdBannerView(adSize));
    banner->addSubview(banner->creativeView_);
    banner->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(banner, &AdBannerView::adTapped));
    return banner;
}

AdBannerView::AdBannerView(AdSize adSize)
    : UIView({{0, 0}, {adSize.width, adSize.height}}),
      adSize_(adSize),
      creativeView_(std::make_shared<UIImageView>(bounds())) {
    accessibilityIdentifier = kAccessibilityIdentifier;
    // Flexible width and height keep the creative filling the banner if the banner is resized.
    creativeView_->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
}

void AdBannerView::loadRequest(const AdRequest& request) {
    // Taking the new number first makes every callback of an earlier load find a stale number and
    // drop itself, even one that is already queued.
    const auto load = ++loadNumber_;
    pendingRequest_.cancel();
    cancelImageRequest(*creativeView_);
    const auto self = sharedAs<AdBannerView>();
    // The error goes through a rejected promise, so it reaches the delegate from a promise
    // callback, like the other outcomes, and not from a direct call inside loadRequest.
    if (adUnitID.empty()) {
        // Asking with no unit would only waste a request on an ad nobody can be paid for.
        Promise<void>::rejected(makeAdError(AdErrorInvalidRequest, "the banner has no ad unit"))
            .catchError(weakly(self, [load](AdBannerView& banner, const NSError& error) {
                banner._failed(load, error);
            }));
        return;
    }
    // Width and height are rounded to whole points; for example kAdSizeBanner sends 320 and 50.
    // The screen scale is sent unrounded.
    const nlohmann::json body = {
        {"unit", adUnitID},
        {"width", std::lround(adSize_.width)},
        {"height", std::lround(adSize_.height)},
        {"scale", UIScreen::mainScreen()->scale()},
        {"targeting", request.customTargeting},
    };
    HTTPRequest http(AdServerSettings::bannerURL(), "POST");
    http.headers.setValue("application/json", "Content-Type");
    // Targeting comes from the app's parameters; bytes that are not UTF-8 must not stop the ad.
    http.HTTPBody = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    http.timeoutInterval = timeoutInterval;
    const auto task = HTTPClient::shared().dataTask(http);
    // The handle is kept in pendingRequest_ so that the next loadRequest can cancel this task when
    // it starts.
    pendingRequest_ = task.cancelOnRelease();
    task.promise()
        .then(weakly(self,
                     [load](AdBannerView& banner, const HTTPResponse& response) {
                         // The status is judged in _received, not here; only a rejected task is
                         // reported as a network error.
                         banner._received(load, response.statusCode, response.body);
                     }))
        .catchError(weakly(self, [load](AdBannerView& banner, const NSError& error) {
            banner._failed(
                load, makeAdError(AdErrorNetworkError,
                                  "no answer from the ad server: " + error.localizedDescription()));
        }));
}

void AdBannerView::adTapped() {
    // Does nothing before an ad is shown or when the ad had no click-through; the URL can only be
    // http or https, because it comes through urlIn.
    if (clickThroughURL_) {
        UIApplication::sharedApplication().openURL(*clickThroughURL_);
    }
}

void AdBannerView::_received(std::uint64_t load, long statusCode, const std::string& body) {
    // The answer to an abandoned load is dropped quietly: it is neither logged nor passed to the
    // delegate.
    if (load != loadNumber_) {
        return;
    }
    // 204 is tested before the 2xx range, because it lies inside that range and would otherwise be
    // read as an answer with no creative.
    if (statusCode == kNoContent) {
        _failed(load, makeAdError(AdErrorNoFill, fmt::format("no ad for the unit {}", adUnitID)));
        return;
    }
    if (statusCode < 200 || statusCode >= 300) {
        _failed(load, makeAdError(AdErrorServerError,
                                  fmt::format("the ad server answered status {}", statusCode)));
        return;
    }
    const auto answer = JsonText::parse(body);
    // Only a JSON object is searched for a creative; any other answer, such as an array, counts as
    // an invalid response.
    const auto creative = answer.is_object() ? urlIn(answer, "creative") : std::nullopt;
    if (!creative) {
        _failed(load,
                makeAdError(AdErrorInvalidResponse, "the ad server's answer names no creative"));
        return;
    }
    // A missing or unusable click-through does not fail the ad; the ad is then shown with no tap
    // target.
    _showCreative(load, *creative, urlIn(answer, "clickThrough"));
}

// The click-through rides in the success callback and is stored together with the image, so the
// tap target always belongs to the creative on show.
void AdBannerView::_showCreative(std::uint64_t load, const NSURL& creative,
                                 std::optional<NSURL> clickThrough) {
    HTTPRequest request(creative);
    request.timeoutInterval = timeoutInterval;
    const auto self = sharedAs<AdBannerView>();
    setImageWithURLRequest(
        *creativeView_, request, nullptr,
        weakly(self,
               [load, clickThrough](AdBannerView& banner, const HTTPRequest&,
                                    const std::optional<HTTPResponse>&,
                                    const std::shared_ptr<UIImage>& image) {
                   // Checked again because a newer load may have started while the image was
                   // downloading.
                   if (load != banner.loadNumber_) {
                       return;
                   }
                   banner.creativeView_->setImage(image);
                   banner.clickThroughURL_ = clickThrough;
                   if (const auto told = banner.delegate.lock()) {
                       told->didReceiveAd(banner);
                   }
               }),
        weakly(self, [load](AdBannerView& banner, const HTTPRequest&,
                            const std::optional<HTTPResponse>& response, const NSError& error) {
            // A response with an error means the server answered but the image could not be used,
            // which counts as an invalid response; no response at all counts as a network error.
            banner._failed(
                load, makeAdError(response ? AdErrorInvalidResponse : AdErrorNetworkError,
                                  "the creative did not load: " + error.localizedDescription()));
        }));
}

void AdBannerView::_failed(std::uint64_t load, const NSError& error) {
    // Failures of abandoned loads are dropped as well, including the no-unit failure when another
    // load starts before it is delivered.
    if (load != loadNumber_) {
        return;
    }
    LOG_WARNING("Ad unit {}: {}", adUnitID, error.localizedDescription());
    if (const auto told = delegate.lock()) {
        told->didFailToReceiveAdWithError(*this, error);
    }
}
