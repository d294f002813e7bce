/*
 * Draws a player's picture as text on a black layer: the current segment's title above a time
 * line, then a thin bar of loaded and played time. frameText picks the two lines from the item's
 * status, whether it is live and whether it is buffering, and returns empty strings when there is
 * no item, when the item failed or when the video goes to AirPlay; drawInContext then adds nothing
 * over the base layer. The bar is drawn only for items with a positive duration.
 */
#include "platform/media/AVPlayerLayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ui/CGContext.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(
    std::shared_ptr<AVPlayer> player) {
    auto layer = std::make_shared<AVPlayerLayer>();
    layer->player = std::move(player);
    layer->backgroundColor = UIColor::blackColor();
    return layer;
}

// Truncates to whole seconds: 59.9 gives 0:59 and 3725 gives 1:02:05; negative or non-finite
// values give --:--.
std::string AVPlayerTimeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        return "--:--";
    }
    const auto whole = static_cast<long>(seconds);
    return whole >= 3600 ? fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60)
                         : fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::pair<std::string, std::string> AVPlayerLayer::frameText() const {
    const auto item = player ? player->currentItem() : nullptr;
    // The picture goes to the AirPlay device: here the layer stays black.
    if (!item || player->externalPlaybackActive()) {
        return {"", ""};
    }
    const auto title = item->currentTitle();
    switch (item->status()) {
        case AVPlayerItemStatus::Unknown:
            // Before the segment at the position loads, the title is empty and only Loading shows.
            return {title, "Loading"};
        case AVPlayerItemStatus::Failed:
            // Whoever shows the player says why; a failed stream shows no picture.
            return {"", ""};
        case AVPlayerItemStatus::ReadyToPlay:
            break;
    }
    const auto now = AVPlayerTimeText(item->currentTime().seconds());
    // A live stream shows LIVE instead of a position and duration; otherwise it reads like 1:05 /
    // 3:00.
    const auto time =
        item->isLive() ? "LIVE"
                       : fmt::format("{} / {}", now, AVPlayerTimeText(item->duration().seconds()));
    // Buffering is added only while the player is trying to play and the buffer is empty; a paused
    // player with an empty buffer shows just the time.
    return {title, item->playbackBufferEmpty() && player->rate() > 0 ? time + "  Buffering" : time};
}

void AVPlayerLayer::drawInContext(CGContext& context) {
    // The base layer draws first, so the text goes over it.
    CALayer::drawInContext(context);
    const auto [title, time] = frameText();
    if (title.empty() && time.empty()) {
        return;
    }
    // The text size is a fourteenth of the height, kept within 10 to 28: 280 points gives 20, 100
    // gives 10, 560 gives 28.
    const CGFloat size = std::clamp<CGFloat>(bounds.size.height / 14, 10, 28);
    NSParagraphStyle centred;
    centred.alignment = NSTextAlignment::Center;
    const auto line = [&](const std::string& text, std::shared_ptr<UIFont> font, CGFloat y,
                          CGFloat alpha) {
        NSTextAttributes attributes;
        attributes.font = std::move(font);
        attributes.foregroundColor = UIColor::colorWithWhite(1, alpha);
        attributes.paragraphStyle = centred;
        // Each line keeps an 8-point margin on both sides, is 1.4 sizes tall and is cut to one
        // truncated line.
        context.drawAttributedString(
            NSAttributedString(text, attributes),
            {{bounds.origin.x + 8, y}, {bounds.size.width - 16, size * 1.4}},
            {1, NSLineBreakMode::ByTruncatingTail});
    };
    const CGFloat middle = bounds.origin.y + bounds.size.height / 2;
    // The title sits 1.5 sizes above the middle, and the smaller time line just below it.
    line(title, UIFont::boldSystemFontOfSize(size), middle - size * 1.5, 1);
    line(time, UIFont::systemFontOfSize(size * 0.8), middle + size * 0.1, 0.75);
    _drawProgress(context);
}

// A thin bar along the bottom: what is loaded in grey, what has played in white.
void AVPlayerLayer::_drawProgress(CGContext& context) const {
    const auto item = player ? player->currentItem() : nullptr;
    const double duration = item ? item->duration().seconds() : NAN;
    // A not-yet-loaded item has an invalid duration and gets no bar.
    if (!item || !(duration > 0) || player->externalPlaybackActive()) {
        return;
    }
    const CGFloat inset = 16;
    const CGFloat width = bounds.size.width - 2 * inset;
    const CGFloat y = bounds.origin.y + bounds.size.height - inset - 3;
    const auto x = [&](double seconds) {
        // Maps a time onto the bar, clamped to its ends: at 30 s of 120 in a 300-point-wide layer,
        // the 268-point bar puts it 16 + 67 = 83 points from the left.
        return bounds.origin.x + inset + width * std::clamp(seconds / duration, 0.0, 1.0);
    };
    // The track goes first, then the loaded ranges, then the played part, so each later fill
    // covers the earlier ones.
    context.fillRect({{x(0), y}, {width, 3}}, *UIColor::colorWithWhite(1, 0.15));
    for (const auto& range : item->loadedTimeRanges()) {
        const double start = range.start.seconds();
        const double end = start + range.duration.seconds();
        context.fillRect({{x(start), y}, {x(end) - x(start), 3}},
                         *UIColor::colorWithWhite(1, 0.35));
    }
    context.fillRect({{x(0), y}, {x(item->currentTime().seconds()) - x(0), 3}},
                     *UIColor::whiteColor());
}
