#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "tests/platform/ui/render/PixelTesting.h"

// Light text read back from pixels: on a dark ground or a clear one.

// A pixel bright and opaque enough to be part of a glyph.
inline bool inked(const CGBitmap& bitmap, int x, int y) {
    const Pixel p = pixelAt(bitmap, x, y);
    return p.alpha * (p.red + p.green + p.blue) > 255 * 3 * 110;
}

// A run of columns holding ink, with the rows its ink spans (ends exclusive), in pixels.
struct InkBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The runs of inked columns in the pixels from (left, top) to (right, bottom), left to right:
// roughly a glyph each, or a joined-up word.
inline std::vector<InkBox> inkBoxes(const CGBitmap& bitmap, int left, int top, int right,
                                    int bottom) {
    std::vector<InkBox> boxes;
    std::optional<InkBox> open;
    for (int x = left; x <= right; ++x) {
        std::optional<int> first;
        int last = 0;
        for (int y = top; y < bottom && x < right; ++y) {
            if (inked(bitmap, x, y)) {
                first = first.value_or(y);
                last = y;
            }
        }
        if (first && open) {
            open->right = x + 1;
            open->top = std::min(open->top, *first);
            open->bottom = std::max(open->bottom, last + 1);
        } else if (first) {
            open = InkBox{x, x + 1, *first, last + 1};
        } else if (open) {
            boxes.push_back(*open);
            open.reset();
        }
    }
    return boxes;
}

// Pango draws a character no installed font has as a box holding its code: an outline inked
// nearly all round, which no letter of the scripts the app meets is.
inline bool isMissingGlyphBox(const CGBitmap& bitmap, const InkBox& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width < 6 || height < 10) {
        return false;
    }
    // The share of an edge inked, the outline falling on either of its two outermost pixels.
    const auto share = [&](int x, int y, int dx, int dy, int inward, int steps) {
        int count = 0;
        for (int step = 0; step < steps; ++step) {
            const int px = x + dx * step;
            const int py = y + dy * step;
            const bool here = inked(bitmap, px, py);
            count += here || inked(bitmap, px + dy * inward, py + dx * inward) ? 1 : 0;
        }
        return double(count) / steps;
    };
    return share(box.left, box.top, 1, 0, 1, width) > 0.9 &&
           share(box.left, box.bottom - 1, 1, 0, -1, width) > 0.9 &&
           share(box.left, box.top, 0, 1, 1, height) > 0.9 &&
           share(box.right - 1, box.top, 0, 1, -1, height) > 0.9;
}

inline bool holdsMissingGlyphBox(const CGBitmap& bitmap, const std::vector<InkBox>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const InkBox& box) { return isMissingGlyphBox(bitmap, box); });
}
