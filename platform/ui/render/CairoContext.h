#pragma once

#include <optional>
#include <vector>

#include "platform/ui/CGContext.h"
#include "platform/ui/render/CairoHandles.h"
#include "platform/ui/render/PixelRect.h"

// The drawing interface over a cairo context, which must outlive it. Colours, images and text
// take the current alpha; transparency layers are cairo groups.
class CairoContext final : public CGContext {
  public:
    explicit CairoContext(cairo_t* cairo);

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

    cairo_t* cairo() const { return cairo_; }

    // The device pixels a whole image drawn into `rect` under `toDevice` is copied to, resampled
    // to their size; nothing when it is filtered as it is drawn instead (the transform rotates or
    // flips, or the size is out of range).
    static std::optional<PixelRect> resampledPixels(const CGAffineTransform& toDevice,
                                                    const CGRect& rect);
    // `surface`, the pixels of `image`, resampled to `width` x `height` (kept for the next
    // time); as ScaledSurfaceCache::surfaceFor says of `blended`.
    static SharedCairoSurface resampledSurface(const UIImage& image,
                                               const SharedCairoSurface& surface, int width,
                                               int height, bool blended = false);

    // Ends a transparency layer without compositing it: its pixels, with the device offset they
    // were drawn at, and the alpha it would have been composited with.
    struct EndedLayer {
        SharedCairoSurface surface;
        double offsetX = 0;
        double offsetY = 0;
        CGFloat alpha = 1;
    };
    EndedLayer endTransparencyLayerUnpainted();
    // Composites `surface` at `alpha` times the current alpha through the clip; `toSurface` maps
    // device pixels to the surface's, which are sampled between unless it moves them by whole
    // pixels.
    void paintSurface(cairo_surface_t* surface, const cairo_matrix_t& toSurface, CGFloat alpha);
    // The same within `area` (device pixels) in place of the clip.
    void paintSurfaceWithin(cairo_surface_t* surface, const cairo_matrix_t& toSurface,
                            const PixelRect& area, CGFloat alpha);

  private:
    struct Layer {
        CGFloat alpha;
        CGFloat alphaOutside;
    };

    void _paintSurface(cairo_surface_t* surface, const cairo_matrix_t& toSurface, CGFloat alpha);
    // The alpha to composite the ended layer with; nothing without a layer.
    std::optional<CGFloat> _popLayer();
    void _setSource(const UIColor& color);
    void _addPath(const CGPath& path);
    // Draws a whole image into `rect` snapped to device pixels, from a copy resampled to that
    // size; false when the current transform rotates or flips, or the size is out of range.
    bool _drawResampled(const UIImage& image, const SharedCairoSurface& surface,
                        const CGRect& rect);
    // Draws the part `source` (in pixels) of `surface` into `destination` (in points),
    // stretched, or tiled at `scale` pixels per point.
    void _drawSlice(cairo_surface_t* surface, const CGRect& source, const CGRect& destination,
                    bool tiled, CGFloat scale);

    cairo_t* cairo_;
    CGFloat alpha_ = 1;
    std::vector<CGFloat> savedAlphas_;
    std::vector<Layer> layers_;
};
