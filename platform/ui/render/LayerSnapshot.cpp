#include "platform/ui/render/LayerSnapshot.h"

#include "platform/foundation/UIScreen.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/CairoBitmapContext.h"

namespace LayerSnapshot {

CGBitmap bitmapOfLayer(CALayer& layer, CGFloat scale) {
    CairoBitmapContext bitmap(layer.bounds.size,
                              scale > 0 ? scale : UIScreen::mainScreen()->scale());
    // The layer draws in its own coordinates, whose origin need not be the bitmap's corner.
    bitmap.context().concatCTM(
        CGAffineTransformMakeTranslation(-layer.bounds.origin.x, -layer.bounds.origin.y));
    layer.renderInContext(bitmap.context());
    return bitmap.takeBitmap();
}

bool writePNGOfLayer(CALayer& layer, const std::filesystem::path& path, CGFloat scale) {
    return CairoBitmap::writePNG(bitmapOfLayer(layer, scale), path);
}

}  // namespace LayerSnapshot
