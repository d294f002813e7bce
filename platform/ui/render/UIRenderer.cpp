#include "platform/ui/render/UIRenderer.h"

#include <memory>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/render/LayerSnapshot.h"
#include "platform/ui/render/PangoTextLayoutEngine.h"

void UIRenderer::install() {
    auto engine = std::make_shared<PangoTextLayoutEngine>();
    // A device's font service is up before any app starts. Here it is fontconfig, which reads its
    // configuration and font caches when first asked for a font: that is done now, at start-up,
    // not in the first screen's layout.
    (void)engine->sizeThatFits(NSAttributedString("x"), {0, 0}, {});
    TextLayoutEngine::install(std::move(engine));
    CALayer::setPicturer([](CALayer& layer) -> std::shared_ptr<UIImage> {
        if (layer.bounds.size.width <= 0 || layer.bounds.size.height <= 0) {
            return nullptr;
        }
        const CGFloat scale = UIScreen::mainScreen()->scale();
        return UIImage::imageWithBitmap(LayerSnapshot::bitmapOfLayer(layer, scale), scale);
    });
}
