/*
 * Draws the application's screen windows onto a context in the order screenWindows gives them, and
 * builds the main screen's bitmap and PNG from that drawing. drawScreen wraps each window in a
 * beginLayer/endLayer pair and a saved graphics state of its own. It is the one drawing path
 * shared by bitmapOfScreen and by any other context passed to it.
 */
#include "platform/ui/render/ScreenSnapshot.h"

#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/CairoBitmapContext.h"

namespace ScreenSnapshot {

void drawScreen(CGContext& context) {
    for (const auto& window : UIApplication::sharedApplication().screenWindows()) {
        CALayer& layer = *window->layer();
        const CALayer::Presentation presented = layer.presentation();
        // A skipped window emits no beginLayer/endLayer pair at all.
        if (layer.hidden || presented.opacity <= 0) {
            continue;
        }
        context.beginLayer(layer);
        context.saveGState();
        // Saved and restored around each window, so one window's transform does not carry into the
        // next.
        context.concatCTM(presented.transformToSuperlayer());
        // Only a translucent window needs a group of its own, to fade as one.
        const bool group = presented.opacity < 1;
        if (group) {
            // An opaque window draws straight onto the context, with no group.
            context.beginTransparencyLayer(presented.opacity);
        }
        layer.renderInContext(context);
        if (group) {
            context.endTransparencyLayer();
        }
        context.restoreGState();
        context.endLayer();
    }
}

CGBitmap bitmapOfScreen(CGFloat scale) {
    const auto screen = UIScreen::mainScreen();
    // A scale of 0 or less falls back to the screen's scale.
    CairoBitmapContext bitmap(screen->bounds().size, scale > 0 ? scale : screen->scale(), true);
    drawScreen(bitmap.context());
    return bitmap.takeBitmap();
}

bool writePNGOfScreen(const std::filesystem::path& path, CGFloat scale) {
    return CairoBitmap::writePNG(bitmapOfScreen(scale), path);
}

}  // namespace ScreenSnapshot
