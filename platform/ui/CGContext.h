#pragma once

#include <memory>
#include <vector>

#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/CGStrokeStyle.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"

class CALayer;

enum class CGPathFillRule { Winding, EvenOdd };

// Colours at their locations (0 to 1 along the gradient's axis).
struct CGGradient {
    std::vector<CGColorRef> colors;
    // Empty: spread evenly.
    std::vector<CGFloat> locations;
};

// A surface to draw on, in points with the origin at the top left and y growing down. The
// graphics state (transform, clip, alpha) is saved and restored in a stack; a transparency layer
// collects the drawing that follows and composites it with its alpha when it ends (drawing
// inside starts at alpha 1). The renderer implements it over its bitmaps.
class CGContext {
  public:
    virtual ~CGContext() = default;

    // Bracket what is drawn for one layer, its sublayers included, for contexts that keep track
    // of which layer drew what; contexts that only draw ignore them.
    virtual void beginLayer(const CALayer& /*layer*/) {}
    virtual void endLayer() {}

    virtual void saveGState() = 0;
    virtual void restoreGState() = 0;
    // Applies `transform` before the current transform (as the platform's CGContextConcatCTM).
    virtual void concatCTM(const CGAffineTransform& transform) = 0;
    // The alpha of what is drawn next in the current layer; part of the saved state.
    virtual void setAlpha(CGFloat alpha) = 0;
    virtual void beginTransparencyLayer(CGFloat alpha) = 0;
    virtual void endTransparencyLayer() = 0;

    // Clips narrow the current clip.
    virtual void clipToRect(const CGRect& rect) = 0;
    virtual void clipToPath(const CGPath& path, CGPathFillRule rule) = 0;

    virtual void fillRect(const CGRect& rect, const UIColor& color) = 0;
    virtual void fillPath(const CGPath& path, const UIColor& color, CGPathFillRule rule) = 0;
    virtual void strokePath(const CGPath& path, const UIColor& color,
                            const CGStrokeStyle& style) = 0;
    // Fills the current clip with the gradient along the line from `start` to `end`, extended
    // past both ends with the end colours.
    virtual void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end) = 0;
    // Draws the whole image into `rect`; a resizable image keeps its caps at their size and
    // stretches or tiles its middle as its resizing mode says.
    virtual void drawImage(const UIImage& image, const CGRect& rect) = 0;
    // Lays the text out as TextLayoutEngine measures it, from the top of `rect`, wrapped to its
    // width and cut to its height; each paragraph's alignment, line heights, line-break mode and
    // each run's font, colour and shadow apply.
    virtual void drawAttributedString(const NSAttributedString& text, const CGRect& rect,
                                      const TextLayoutOptions& options) = 0;
};
