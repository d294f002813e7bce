#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/LeastRecentlyUsedCache.h"
#include "platform/ui/render/PangoTextLayout.h"

// Text laid out with pango, kept for reuse: a label measured in every layout pass and drawn in
// every frame of a scrolling list is shaped once. A layout answers again only for the same text
// with the same runs (font, colour, paragraph style, shadow), bounds, options and resolution of
// the context it was laid out in, so a change to any of them lays the text out afresh. The least
// recently used layouts are given up first once their estimated size passes a budget.
class TextLayoutCache {
  public:
    static TextLayoutCache& shared();

    explicit TextLayoutCache(std::size_t budgetBytes = 16u << 20);

    // The text laid out in the measuring context.
    std::shared_ptr<const PangoTextLayout> measuredLayout(const NSAttributedString& text,
                                                          CGSize bounds,
                                                          const TextLayoutOptions& options);
    // The text laid out for drawing into `cairo` at its current transform.
    std::shared_ptr<const PangoTextLayout> drawnLayout(cairo_t* cairo,
                                                       const NSAttributedString& text,
                                                       CGSize bounds,
                                                       const TextLayoutOptions& options);

    std::size_t keptBytes() const { return layouts_.keptBytes(); }
    void removeAll();

  private:
    // The hash first, so that most comparisons end before the long part of the key.
    using Key = std::pair<std::size_t, std::string>;

    std::shared_ptr<const PangoTextLayout> _layoutFor(PangoContext* context, std::string contextKey,
                                                      const NSAttributedString& text, CGSize bounds,
                                                      const TextLayoutOptions& options);

    LeastRecentlyUsedCache<Key, std::shared_ptr<const PangoTextLayout>> layouts_;
    // Drawing contexts by transform and target, a few at a time (a layout keeps its own).
    LeastRecentlyUsedCache<std::string, GObjectPtr<PangoContext>> contexts_;
};
