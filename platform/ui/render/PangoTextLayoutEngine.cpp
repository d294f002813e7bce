/*
 * Answers each text-engine query with a layout taken from the shared TextLayoutCache for the same
 * text, constraint and options. Each query then reads its result from that layout's size,
 * hit-test, character box or caret.
 */
#include "platform/ui/render/PangoTextLayoutEngine.h"

#include "platform/ui/render/TextLayoutCache.h"

CGSize PangoTextLayoutEngine::sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                           const TextLayoutOptions& options) const {
    return TextLayoutCache::shared().measuredLayout(text, constraint, options)->size();
}

std::optional<std::size_t> PangoTextLayoutEngine::characterIndexAtPoint(
    const NSAttributedString& text, CGSize constraint, const TextLayoutOptions& options,
    CGPoint point) const {
    return TextLayoutCache::shared().measuredLayout(text, constraint, options)->indexAtPoint(point);
}

std::optional<CGRect> PangoTextLayoutEngine::characterRect(const NSAttributedString& text,
                                                           CGSize constraint,
                                                           const TextLayoutOptions& options,
                                                           std::size_t index) const {
    return TextLayoutCache::shared().measuredLayout(text, constraint, options)->rectOfIndex(index);
}

CGFloat PangoTextLayoutEngine::caretX(const NSAttributedString& text,
                                      const TextLayoutOptions& options, std::size_t index) const {
    // A zero constraint turns off wrapping and the height limit, so the caret is measured on
    // unwrapped lines.
    return TextLayoutCache::shared().measuredLayout(text, {0, 0}, options)->caretX(index);
}
