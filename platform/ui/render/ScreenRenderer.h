#pragma once

#include <memory>

#include "platform/ui/CGBitmap.h"
#include "platform/ui/render/DamageRegion.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/GroupSurfaceCache.h"

class CairoBitmapContext;

// The screen drawn into a frame kept from one call to the next. Each call records what the
// windows draw, compares it with the last call's record and redraws only the pixels where the
// two may differ. Translucent groups whose drawing is unchanged are composited from their pixels
// kept from earlier frames: the frame is the same, byte for byte, as ScreenSnapshot draws afresh
// where groups are at the frame's scale and on whole pixels, and close to it where they are not.
class ScreenRenderer {
  public:
    ScreenRenderer();
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // The frame at `scale` pixels per point (0: the screen's); valid until the next call.
    const CGBitmap& render(CGFloat scale = 0);
    // The pixels the last call redrew.
    const DamageRegion& lastDamage() const { return damage_; }

  private:
    std::unique_ptr<CairoBitmapContext> frame_;
    // Where parts of the picture are drawn before they are copied to the frame.
    std::unique_ptr<CairoBitmapContext> scratch_;
    CGSize frameSize_;
    DisplayList previous_;
    GroupSurfaceCache groups_;
    DamageRegion damage_;
};
