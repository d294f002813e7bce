#include "platform/ui/render/PangoTextLayoutEngine.h"

#include "platform/ui/render/PangoTextLayout.h"

CGSize PangoTextLayoutEngine::sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                           const TextLayoutOptions& options) const {
    return PangoTextLayout(PangoTextLayout::measuringContext(), text, constraint, options).size();
}
