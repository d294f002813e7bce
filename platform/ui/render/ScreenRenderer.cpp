#include "platform/ui/render/ScreenRenderer.h"

#include <vector>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/render/CairoBitmapContext.h"
#include "platform/ui/render/DisplayListRecorder.h"
#include "platform/ui/render/ScreenSnapshot.h"

ScreenRenderer::ScreenRenderer() = default;
ScreenRenderer::~ScreenRenderer() = default;

const CGBitmap& ScreenRenderer::render(CGFloat scale) {
    const auto screen = UIScreen::mainScreen();
    const CGFloat wanted = scale > 0 ? scale : screen->scale();
    const CGSize size = screen->bounds().size;
    if (!frame_ || frame_->scale() != wanted || !(frameSize_ == size)) {
        frame_ = std::make_unique<CairoBitmapContext>(size, wanted, true);
        frameSize_ = size;
        scratch_ = nullptr;
        // An empty record differs from any frame everywhere.
        previous_ = {};
    }
    const CGBitmap& pixels = frame_->pixels();
    DisplayListRecorder recorder(pixels.width, pixels.height, wanted);
    ScreenSnapshot::drawScreen(recorder);
    DisplayList drawn = recorder.finish();
    damage_ = drawn.damageSince(previous_);
    // Past half the picture, redrawing all of it costs little more than the parts.
    if (damage_.bounds().area() * 2 > drawn.bounds.area()) {
        damage_ = {};
        damage_.add(drawn.bounds);
    }
    if (damage_.empty()) {
        previous_ = std::move(drawn);
        return frame_->pixels();
    }
    // Pixels that opaque paint will cover need no clearing first.
    std::vector<PixelRect> unpainted;
    for (const PixelRect& rect : damage_.rects()) {
        const auto parts = drawn.unpaintedParts(rect);
        unpainted.insert(unpainted.end(), parts.begin(), parts.end());
    }
    if (damage_.contains(drawn.bounds)) {
        frame_->clear(unpainted);
        GroupSurfaceCache::Frame groups(groups_, frame_->context(), wanted);
        drawn.replay(frame_->context(), damage_, &groups);
    } else {
        // The parts are drawn unclipped on a second bitmap and copied: cairo rounds antialiased
        // edges differently when clipped, and a part must come out as it does in the whole.
        // What falls outside them there is left as it lands.
        if (!scratch_) {
            scratch_ = std::make_unique<CairoBitmapContext>(size, wanted, true);
        }
        scratch_->clear(unpainted);
        GroupSurfaceCache::Frame groups(groups_, scratch_->context(), wanted);
        drawn.replay(scratch_->context(), damage_, &groups);
        for (const PixelRect& rect : damage_.rects()) {
            frame_->copyPixels(scratch_->pixels(), rect);
        }
    }
    groups_.dropUnused();
    previous_ = std::move(drawn);
    return frame_->pixels();
}
