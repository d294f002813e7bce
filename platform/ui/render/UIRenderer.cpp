#include "platform/ui/render/UIRenderer.h"

#include <memory>

#include "platform/ui/render/PangoTextLayoutEngine.h"

void UIRenderer::install() {
    TextLayoutEngine::install(std::make_shared<PangoTextLayoutEngine>());
}
