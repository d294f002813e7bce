/*
 * Keeps the damage as rectangles that do not overlap by folding each overlapping one into every
 * new addition, and collapses them into their bounding box once there are too many. The queries
 * test the rectangles one by one.
 */
#include "platform/ui/render/DamageRegion.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostRects = 8;

}  // namespace

void DamageRegion::add(const PixelRect& rect) {
    if (rect.empty()) {
        return;
    }
    PixelRect merged = rect;
    // A merge can grow into rectangles it missed before, so look again until none overlaps.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (it->intersects(merged)) {
                // Only a rectangle that sticks out of the merge enlarges it and may reach
                // rectangles already passed; one lying inside forces no extra pass.
                grew = grew || !merged.contains(*it);
                merged = merged.united(*it);
                it = rects_.erase(it);
            } else {
                ++it;
            }
        }
    }
    rects_.push_back(merged);
    // A ninth disjoint rectangle, for example, collapses all nine into their bounding box;
    // bounds() already includes the new one here.
    if (rects_.size() > kMostRects) {
        const PixelRect all = bounds();
        rects_.assign(1, all);
    }
}

bool DamageRegion::intersects(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const PixelRect& damaged) { return damaged.intersects(rect); });
}

bool DamageRegion::contains(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const PixelRect& damaged) { return damaged.contains(rect); });
}

PixelRect DamageRegion::bounds() const {
    PixelRect all;
    for (const auto& rect : rects_) {
        all = all.united(rect);
    }
    return all;
}
