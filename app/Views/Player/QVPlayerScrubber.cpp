/*
 * Draws the player's slider itself. Each draw renders two full-width track bitmaps, one in the
 * accent colour and one in the track colour, with tick stripes set at the stored fractions. It
 * then clips the first to the left of the thumb's centre and the second to the right, and draws
 * the thumb over both. setTickMarkPercentages cleans the fractions on entry; tickMarksForCuePoints
 * turns cue times into raw fractions for it.
 */
#include "app/Views/Player/QVPlayerScrubber.h"

#include <algorithm>
#include <cmath>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/CGBitmap.h"
#include "platform/ui/CGContext.h"

namespace {

// Packs a colour into one 32-bit ARGB pixel, each channel multiplied by alpha and rounded into
// 0..255. Example: red at alpha 0.5 gives 0x80800000.
std::uint32_t premultipliedARGB(const UIColor& color) {
    const auto c = color.rgba();
    const auto byte = [](CGFloat v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return byte(c.alpha) << 24 | byte(c.red * c.alpha) << 16 | byte(c.green * c.alpha) << 8 |
           byte(c.blue * c.alpha);
}

}  // namespace

void QVPlayerScrubber::setTickMarkPercentages(std::vector<double> percentages) {
    // Infinities and NaN are removed before clamping, because clamp cannot give a fraction for
    // them.
    std::erase_if(percentages, [](double value) { return !std::isfinite(value); });
    for (auto& value : percentages) {
        value = std::clamp(value, 0.0, 1.0);
    }
    // Drawn afresh with every frame, so nothing else to do.
    tickMarkPercentages_ = std::move(percentages);
}

std::vector<double> QVPlayerScrubber::tickMarksForCuePoints(
    const std::vector<double>& cuePointTimes, double duration) {
    std::vector<double> ticks;
    // The negated test also rejects a NaN duration, for which duration > 0 is false.
    if (!(duration > 0) || !std::isfinite(duration)) {
        return ticks;
    }
    for (const double time : cuePointTimes) {
        // Not clamped here; setTickMarkPercentages does that. Example: a cue at 30 s in a 120 s
        // video gives 0.25.
        ticks.push_back(time / duration);
    }
    return ticks;
}

CGRect QVPlayerScrubber::trackRectForBounds(const CGRect& bounds) const {
    // Keeps the slider's own horizontal extent, recentred vertically and 4 points high.
    CGRect track = UISlider::trackRectForBounds(bounds);
    track.origin.y = CGRectGetMidY(track) - kTrackHeight / 2;
    track.size.height = kTrackHeight;
    return track;
}

std::shared_ptr<UIImage> QVPlayerScrubber::_trackImage(CGFloat width, const UIColor& color) const {
    const CGFloat scale = UIScreen::mainScreen()->scale();
    // The width is at least one pixel, so a zero-width track still makes a bitmap. At scale 2, a
    // 300-point track is 600 by 8 pixels.
    const int pixelWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int pixelHeight = static_cast<int>(std::lround(kTrackHeight * scale));
    // The bitmap starts filled with the track colour; tick pixels overwrite it.
    CGBitmap bitmap(pixelWidth, pixelHeight, premultipliedARGB(color));
    const auto tick = premultipliedARGB(*QVStyleHelper::playerTickColor());
    for (const double fraction : tickMarkPercentages_) {
        // Two points wide, centred on the fraction of the width.
        const CGFloat left = width * fraction - kTickWidth / 2;
        // Converted to pixels and clipped to the bitmap. Example: width 300, scale 2, fraction 0.5
        // gives left 149 and pixels 298 to 302. A tick at 0 keeps only its right half.
        const int from = std::max(0, static_cast<int>(std::lround(left * scale)));
        const int to =
            std::min(pixelWidth, static_cast<int>(std::lround((left + kTickWidth) * scale)));
        for (int y = 0; y < pixelHeight; ++y) {
            for (int x = from; x < to; ++x) {
                bitmap.setPixel(x, y, tick);
            }
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap), scale)
        ->resizableImageWithCapInsets(UIEdgeInsetsZero);
}

void QVPlayerScrubber::drawRect(const CGRect& rect, CGContext& context) {
    // rect is treated as the slider's bounds when finding the track.
    const CGRect track = trackRectForBounds(rect);
    // Both images are rebuilt on every draw and read back below, so changed ticks or colours show
    // at the next redraw with nothing cached.
    setMinimumTrackImage(_trackImage(track.size.width, *QVStyleHelper::pinkRedColor()),
                         UIControlStateNormal);
    setMaximumTrackImage(_trackImage(track.size.width, *QVStyleHelper::playerTrackBarColor()),
                         UIControlStateNormal);
    // Each image spans the whole track and shows through its own side of the thumb, so a tick
    // stays where its break is whatever the position.
    const CGRect thumb = thumbRectForBounds(rect, track, value());
    // The split is the thumb's centre, held within the track so that neither side's width goes
    // below zero.
    const CGFloat split = std::clamp(CGRectGetMidX(thumb), track.origin.x, CGRectGetMaxX(track));
    const CGRect sides[] = {
        CGRectMake(track.origin.x, track.origin.y, split - track.origin.x, track.size.height),
        CGRectMake(split, track.origin.y, CGRectGetMaxX(track) - split, track.size.height)};
    const std::shared_ptr<UIImage> images[] = {minimumTrackImageForState(UIControlStateNormal),
                                               maximumTrackImageForState(UIControlStateNormal)};
    for (int side = 0; side < 2; ++side) {
        // When the thumb sits at either end, that side is empty and is skipped.
        if (sides[side].size.width <= 0) {
            continue;
        }
        // Each clip is saved and restored so it limits neither the other side nor the thumb.
        context.saveGState();
        context.clipToRect(sides[side]);
        context.drawImage(*images[side], track);
        context.restoreGState();
    }
    // The thumb is drawn last, over both sides. With no thumb image, only the track shows.
    if (const auto image = currentThumbImage()) {
        context.drawImage(*image, thumb);
    }
}
