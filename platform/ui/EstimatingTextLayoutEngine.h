/*
 * Overrides the four TextLayoutEngine queries with estimates. The size, hit-test and rectangle
 * queries re-run line breaking under the given constraint and options on every call. caretX takes
 * no constraint and ignores its options, measuring along a single unbroken row.
 */
#pragma once

#include "platform/ui/TextLayoutEngine.h"

// The font-free estimate TextLayoutEngine answers with until a renderer installs its own.
class EstimatingTextLayoutEngine final : public TextLayoutEngine {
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
    CGFloat caretX(const NSAttributedString& text, const TextLayoutOptions& options,
                   std::size_t index) const override;
};
