#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/CGContext.h"
#include "platform/ui/render/DamageRegion.h"

class CALayer;
class DisplayList;

// Draws a translucent group of a list being replayed in place of its calls (from pixels kept
// between frames, say).
class GroupCompositor {
  public:
    // False when the group is to be replayed call by call after all.
    virtual bool composite(const DisplayList& list, std::size_t beginGroup) = 0;

  protected:
    ~GroupCompositor() = default;
};

// One frame's drawing as recorded: every call made on the context, the layer it was made for
// and the device pixels it may touch. Two frames' lists tell which pixels differ between them,
// and a list replays just the part of itself that falls in a region.
class DisplayList {
  public:
    struct Save {
        bool operator==(const Save&) const = default;
    };
    struct Restore {
        bool operator==(const Restore&) const = default;
    };
    struct Concat {
        CGAffineTransform transform;
        bool operator==(const Concat&) const = default;
    };
    struct SetAlpha {
        CGFloat alpha;
        bool operator==(const SetAlpha&) const = default;
    };
    struct BeginGroup {
        CGFloat alpha;
        bool operator==(const BeginGroup&) const = default;
    };
    struct EndGroup {
        bool operator==(const EndGroup&) const = default;
    };
    struct ClipRect {
        CGRect rect;
        bool operator==(const ClipRect&) const = default;
    };
    struct ClipPath {
        CGPath path;
        CGPathFillRule rule;
        bool operator==(const ClipPath&) const = default;
    };
    struct FillRect {
        CGRect rect;
        CGColorRef color;
        bool operator==(const FillRect& other) const;
    };
    struct FillPath {
        CGPath path;
        CGColorRef color;
        CGPathFillRule rule;
        bool operator==(const FillPath& other) const;
    };
    struct StrokePath {
        CGPath path;
        CGColorRef color;
        CGStrokeStyle style;
        bool operator==(const StrokePath& other) const;
    };
    struct LinearGradient {
        CGGradient gradient;
        CGPoint start;
        CGPoint end;
        bool operator==(const LinearGradient& other) const;
    };
    struct Image {
        // Valid only while the frame is drawn, for drawing; the rest says which pixels it
        // shows, and keeps them.
        const UIImage* image;
        std::shared_ptr<const CGBitmap> bitmap;
        std::optional<std::filesystem::path> file;
        CGFloat scale;
        int pixelWidth;
        int pixelHeight;
        UIEdgeInsets capInsets;
        UIImageResizingMode resizingMode;
        CGRect rect;
        bool operator==(const Image& other) const;
    };
    struct Text {
        NSAttributedString text;
        CGRect rect;
        TextLayoutOptions options;
        bool operator==(const Text& other) const;
    };
    using Call =
        std::variant<Save, Restore, Concat, SetAlpha, BeginGroup, EndGroup, ClipRect, ClipPath,
                     FillRect, FillPath, StrokePath, LinearGradient, Image, Text>;

    struct Op {
        Call call;
        // The layer it was made for; -1 outside every layer.
        int layer;
        // What it may draw on; empty for calls that only change the state.
        PixelRect box;
        // What it leaves fully opaque, when it paints over everything beneath it there.
        PixelRect opaque;
        // For a group's beginning, where its end is, and the pixels its clip touches while that
        // is an upright rectangle (else nothing).
        std::size_t groupEnd = 0;
        PixelRect groupClip;
    };

    struct Layer {
        const CALayer* layer;
        // Tells a layer from a later one at the same address.
        std::weak_ptr<const void> alive;
        // Its calls and its sublayers' lie in ops [begin, end) and its sublayers in
        // layers (own index, layersEnd).
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t layersEnd = 0;
        // What it is drawn under: transform, clip, alpha, groups and its place among the layers.
        std::uint64_t placement = 0;
        // What its own calls may draw on, and with its sublayers'.
        PixelRect ownBox;
        PixelRect treeBox;
        // Whether it draws its sublayers as one translucent group.
        bool grouped = false;
    };

    std::vector<Op> ops;
    // In the order they begin.
    std::vector<Layer> layers;
    // The whole picture.
    PixelRect bounds;

    // The pixels that may differ between this frame and `previous`.
    DamageRegion damageSince(const DisplayList& previous) const;
    // Draws what touches `region` on `context` (which should be clipped to it): layers wholly
    // outside it are skipped, and so are calls wholly under opaque paint that comes later.
    // Groups `compositor` takes are not replayed.
    void replay(CGContext& context, const DamageRegion& region,
                GroupCompositor* compositor = nullptr) const;
    // Draws the calls in ops [from, to), all of them.
    void replayCalls(CGContext& context, std::size_t from, std::size_t to) const;
    // The parts of `rect` that no call paints opaque: where what was there before could show.
    std::vector<PixelRect> unpaintedParts(const PixelRect& rect) const;

  private:
    bool _sameOwnCalls(std::size_t layer, const DisplayList& previous, std::size_t before) const;
    // What may change when the layer changes.
    PixelRect _changedBox(std::size_t layer) const;
    std::vector<bool> _covered(const DamageRegion& region) const;
    static void _play(CGContext& context, const Call& call);
};
