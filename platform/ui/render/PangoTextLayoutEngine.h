/*
 * Declares the text engine behind the four TextLayoutEngine queries: fitting size, character at a
 * point, character box and caret position. It holds no state of its own, so every answer comes
 * from the shared layout cache.
 */
#pragma once

#include "platform/ui/TextLayoutEngine.h"

// Measures text with the same pango layout the renderer draws it with.
class PangoTextLayoutEngine final : public TextLayoutEngine {
  public:
    CGSize sizeThatFits(const NSAttributedString& text, CGSize constraint,
                        const TextLayoutOptions& options) const override;
    std::optional<std::size_t> characterIndexAtPoint(const NSAttributedString& text,
                                                     CGSize constraint,
                                                     const TextLayoutOptions& options,
                                                     CGPoint point) const override;
    std::optional<CGRect> characterRect(const NSAttributedString& text, CGSize constraint,
                                        const TextLayoutOptions& options,
                                        std::size_t index) const override;
    // Takes no constraint; the caret is found in a layout that neither wraps nor drops lines.
    CGFloat caretX(const NSAttributedString& text, const TextLayoutOptions& options,
                   std::size_t index) const override;
};
