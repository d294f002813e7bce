#include "platform/ui/render/PangoTextLayoutEngine.h"

#include "platform/ui/render/TextLayoutCache.h"

CGSize PangoTextLayoutEngine::sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                           const TextLayoutOptions& options) const {
    return TextLayoutCache::shared().measuredLayout(text, constraint, options)->size();
}
