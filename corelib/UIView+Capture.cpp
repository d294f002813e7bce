/*
 * Snapshots a view by rendering its layer into a bitmap context sized to its bounds at the main
 * screen's scale.
 */
#include "corelib/UIView+Capture.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/render/CairoBitmapContext.h"

std::shared_ptr<UIImage> captureImage(UIView& view) {
    const CGSize size = view.bounds().size;
    // Written as negations so that a NaN size is refused too.
    if (!(size.width > 0) || !(size.height > 0)) {
        LOG_ERROR("Cannot capture a view without area ({} x {})", size.width, size.height);
        return nullptr;
    }
    CairoBitmapContext context(size, UIScreen::mainScreen()->scale(), true);
    view.layer()->renderInContext(context.context());
    return context.image();
}
