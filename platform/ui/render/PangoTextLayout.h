#pragma once

#include <optional>
#include <vector>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/render/CairoHandles.h"

// Attributed text broken into lines with pango, the way the platform lays out a paragraph:
// fonts from the face registry, colours, alignment, wrapping and truncation by line-break mode,
// a limit on lines, and each line's height held between the paragraph's minimum and maximum
// line heights with the glyphs sitting at its bottom. Measuring and drawing share this, so a
// label measured with sizeThatFits draws in exactly that size.
class PangoTextLayout {
  public:
    // Wrapped to `bounds.width` (no wrapping when 0 or less); lines beyond `bounds.height` (no
    // limit when 0 or less) or `options.numberOfLines` are dropped, the last one kept truncated
    // when the line-break mode truncates. The first line is always kept. `context` decides the
    // font resolution: the measuring context, or one made for the cairo target drawn into.
    PangoTextLayout(PangoContext* context, const NSAttributedString& text, CGSize bounds,
                    const TextLayoutOptions& options);

    // Rounded up to whole points, as the platform measures.
    CGSize size() const;
    // The byte index of the character drawn at `point` (from the top left of the text); nothing
    // beside or below the lines' glyphs.
    std::optional<std::size_t> indexAtPoint(CGPoint point) const;
    // The box of the character at byte `index`: its advance across, its line's height.
    std::optional<CGRect> rectOfIndex(std::size_t index) const;
    // Where the strong caret before byte `index` stands, from the left of the text.
    CGFloat caretX(std::size_t index) const;

    // Draws the lines from the top of `rect`, aligned within its width, with the text's shadow.
    void draw(cairo_t* cairo, const CGRect& rect) const;

    // A rough size in memory: pango's glyphs, clusters and line breaks, and the shadow's pixels
    // at the resolution of the context.
    std::size_t estimatedBytes() const;

    // The context measuring uses: unhinted metrics at one unit per point.
    static PangoContext* measuringContext();
    // A context drawing into `cairo` with the same font options as the measuring one.
    static GObjectPtr<PangoContext> contextFor(cairo_t* cairo);
    // The font a run is drawn in: its own, or the default when it names none.
    static std::shared_ptr<UIFont> drawnFont(const std::shared_ptr<UIFont>& font);

    // A rectangle of device pixels.
    struct PixelBox {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

  private:
    // The shadow's pixels as last drawn, kept for the next frame: drawn at the same transform
    // and origin, moved by whole device pixels only, they are the same.
    struct ShadowPixels {
        cairo_matrix_t matrix;
        CGPoint origin;
        PixelBox box;
        SharedCairoSurface surface;

        bool drawnAlike(const ShadowPixels& other) const;
    };

    struct Line {
        PangoLayoutLine* line;
        CGFloat x;         // from the left of the layout, for alignment
        CGFloat top;       // of the line's box, from the top of the text
        CGFloat height;    // of the line's box
        CGFloat baseline;  // from the top of the text
        CGFloat width;
    };

    void _layOut(int lineLimit);
    void _drawShadow(cairo_t* cairo, const CGRect& rect) const;
    SharedCairoSurface _renderShadow(const ShadowPixels& placement,
                                     const UIColor::RGBA& colour) const;
    // The box the lines' ink covers when drawn from the top left of `rect`.
    CGRect _inkBox(const CGRect& rect) const;

    GObjectPtr<PangoLayout> layout_;
    NSParagraphStyle paragraphStyle_;
    std::optional<NSShadow> shadow_;
    std::vector<Line> lines_;
    CGFloat height_ = 0;
    mutable std::optional<ShadowPixels> shadowPixels_;
};
