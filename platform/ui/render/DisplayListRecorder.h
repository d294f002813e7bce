#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/render/DisplayList.h"

// A context that draws nothing but records each call into a display list, with the layer it was
// made for and the device pixels it may touch on a picture of `pixelSize` at `scale` pixels per
// point (the transform a bitmap context of that size starts with).
class DisplayListRecorder final : public CGContext {
  public:
    DisplayListRecorder(int pixelWidth, int pixelHeight, CGFloat scale);

    void beginLayer(const CALayer& layer) override;
    void endLayer() override;

    void saveGState() override;
    void restoreGState() override;
    void concatCTM(const CGAffineTransform& transform) override;
    void setAlpha(CGFloat alpha) override;
    void beginTransparencyLayer(CGFloat alpha) override;
    void endTransparencyLayer() override;

    void clipToRect(const CGRect& rect) override;
    void clipToPath(const CGPath& path, CGPathFillRule rule) override;

    void fillRect(const CGRect& rect, const UIColor& color) override;
    void fillPath(const CGPath& path, const UIColor& color, CGPathFillRule rule) override;
    void strokePath(const CGPath& path, const UIColor& color, const CGStrokeStyle& style) override;
    void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end) override;
    void drawImage(const UIImage& image, const CGRect& rect) override;
    void drawAttributedString(const NSAttributedString& text, const CGRect& rect,
                              const TextLayoutOptions& options) override;

    // The list recorded; the recorder is spent.
    DisplayList finish();

  private:
    struct State {
        CGAffineTransform transform;
        CGFloat alpha = 1;
        // The clip's device extent; `exactClip` too while the clip is an upright rectangle.
        PixelRect clip;
        CGRect exactClip;
        bool rectangularClip = true;
        // What the drawing so far depends on: transform, alpha, clips and groups.
        std::uint64_t key = 0;
    };
    struct OpenLayer {
        std::size_t index;
        std::uint64_t order;
        std::size_t children = 0;
    };

    // A call that paints `box` (in points, under the current transform), padded by `margin`
    // points; `opaque`, when it covers it with opaque paint.
    void _paint(DisplayList::Call call, const CGRect& box, CGFloat margin, bool opaque);
    void _record(DisplayList::Call call, PixelRect box = {}, PixelRect opaque = {});
    // The pixels `box` (in points), padded by `margin` points, touches within the clip.
    PixelRect _touched(const CGRect& box, CGFloat margin) const;
    // Whether opaque paint now would leave exactly what it paints opaque: no alpha, no group
    // to composite later, an upright transform and a rectangular clip.
    bool _coversWhatItPaints() const;
    void _mix(std::uint64_t value);
    void _mix(const CGRect& rect);
    // `rect` in device pixels: its bounding box under the current transform.
    CGRect _toDevice(const CGRect& rect) const;
    bool _upright() const;

    DisplayList list_;
    State state_;
    std::vector<State> saved_;
    std::vector<State> groups_;
    // Where the open groups began in the list.
    std::vector<std::size_t> groupBegins_;
    std::vector<OpenLayer> openLayers_;
    std::size_t windows_ = 0;
};
