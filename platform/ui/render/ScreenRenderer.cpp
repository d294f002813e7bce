#include "platform/ui/render/ScreenRenderer.h"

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
        // An empty record differs from any frame everywhere.
        previous_ = {};
    }
    const CGBitmap& pixels = frame_->pixels();
    DisplayListRecorder recorder(pixels.width, pixels.height, wanted);
    ScreenSnapshot::drawScreen(recorder);
    DisplayList drawn = recorder.finish();
    damage_ = drawn.damageSince(previous_);
    if (!damage_.empty()) {
        frame_->redraw(damage_, [&](CGContext& context) { drawn.replay(context, damage_); });
    }
    previous_ = std::move(drawn);
    return frame_->pixels();
}
