/*
 * Shows an ad band inside a weakly held container view while an advert plays. The band, its label
 * and its button are built on the first advert and reused; each advert lays them out again against
 * the container's current bounds and updates the title and click-through URL. Leaving the ad
 * sequence and destroying this object both detach the band. learnMore opens the stored URL only
 * when it parses with an http or https scheme.
 */
#include "platform/playerlibrary/PLAdDisplayContainer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NSURL.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"

namespace {
constexpr CGFloat kBandHeight = 32;
constexpr CGFloat kButtonWidth = 96;
constexpr CGFloat kMargin = 12;
// Room left below the band for the video's own progress bar.
constexpr CGFloat kBottomMargin = 28;
}  // namespace

PLAdDisplayContainer::PLAdDisplayContainer(const std::shared_ptr<UIView>& adContainer,
                                           std::vector<std::shared_ptr<UIView>> companionSlots)
    : container_(adContainer), companionSlots_(std::move(companionSlots)) {}

PLAdDisplayContainer::~PLAdDisplayContainer() {
    // The container may outlive this object, so the band is taken out of it here.
    if (band_) {
        band_->removeFromSuperview();
    }
}

void PLAdDisplayContainer::playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                                        const std::shared_ptr<PLAd>& ad) {
    const auto container = container_.lock();
    // Without a live container or an advert there is nowhere or nothing to show.
    if (!container || !ad) {
        return;
    }
    if (!band_) {
        band_ = std::make_shared<UIView>();
        band_->accessibilityIdentifier = "adDisplayBand";
        band_->setBackgroundColor(UIColor::colorWithWhite(0.16, 0.9));
        band_->layer()->cornerRadius = 4;
        band_->autoresizingMask = UIViewAutoresizingFlexibleTopMargin;
        title_ = std::make_shared<UILabel>();
        title_->setFont(UIFont::boldSystemFontOfSize(13));
        title_->setTextColor(UIColor::whiteColor());
        learnMore_ = std::make_shared<UIButton>();
        learnMore_->accessibilityIdentifier = "adLearnMoreButton";
        learnMore_->setTitle("Learn more", UIControlStateNormal);
        learnMore_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        learnMore_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        // shared_from_this requires this object to be owned by a shared_ptr by the time the first
        // advert arrives.
        learnMore_->addTarget(shared_from_this(), &PLAdDisplayContainer::learnMore,
                              UIControlEventTouchUpInside);
        band_->addSubview(title_);
        band_->addSubview(learnMore_);
    }
    const auto bounds = container->bounds();
    // 40% of the width but at least 260, capped to fit inside the margins: 800 gives 320, 400
    // gives 260, 200 gives 176.
    const CGFloat width =
        std::min(std::max<CGFloat>(bounds.size.width * 0.4, 260), bounds.size.width - 2 * kMargin);
    // In a 450-high container the band's top sits at 450 - 32 - 28 = 390.
    band_->setFrame(
        {{kMargin, bounds.size.height - kBandHeight - kBottomMargin}, {width, kBandHeight}});
    // With a 320-wide band the label is 208 wide from x 8, leaving 8 before the button.
    title_->setFrame({{8, 0}, {width - kButtonWidth - 16, kBandHeight}});
    learnMore_->setFrame({{width - kButtonWidth, 0}, {kButtonWidth, kBandHeight}});
    title_->setText("Ad \xC2\xB7 " + ad->title);
    clickThroughURL_ = ad->clickThroughURL;
    // An advert with no click-through URL gets no button.
    learnMore_->setHidden(clickThroughURL_.empty());
    // Re-entering for each advert of a sequence does not add the band twice.
    if (band_->superview() != container.get()) {
        container->addSubview(band_);
    }
}

void PLAdDisplayContainer::playbackControllerDidExitAdSequence(
    PLPlaybackController&, const Session&, const std::shared_ptr<PLAdSequence>&) {
    if (band_) {
        band_->removeFromSuperview();
    }
    // Cleared so clickThroughURL() no longer reports the finished advert's URL.
    clickThroughURL_.clear();
}

void PLAdDisplayContainer::learnMore() {
    const auto url = NSURL::URLWithString(clickThroughURL_);
    const auto scheme = url ? url->scheme() : std::nullopt;
    // Text that does not parse and any other scheme are refused with a warning rather than opened.
    if (!url || !scheme || (*scheme != "http" && *scheme != "https")) {
        LOG_WARNING("ad plugin: click-through \"{}\" is not an http or https URL",
                    clickThroughURL_);
        return;
    }
    UIApplication::sharedApplication().openURL(*url);
}
