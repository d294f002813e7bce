/*
 * Turns attributed text into pango layouts whose lines get platform-style heights, then answers
 * measuring, hit-testing and drawing. The constructor converts runs to pango attributes, sets
 * alignment and wrapping, lays out every line, works out how many fit, and lays out again,
 * truncated where the mode asks, when some are dropped. _layOut fills lines_ and height_, which
 * size, indexAtPoint, rectOfIndex, draw and the shadow helpers read. Every context gets the same
 * unhinted font options, so widths measured match widths drawn. The shadow is rendered into a
 * device-pixel surface kept in shadowPixels_ and reused while the drawing transform moves only by
 * whole pixels.
 */
#include "platform/ui/render/PangoTextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include <pango/pangocairo.h>

#include "platform/foundation/Log.h"
#include "platform/ui/render/AppFontMap.h"

namespace {

// What a label draws with when its text names no font.
constexpr CGFloat kDefaultFontSize = 17;
// Room around a shadow's glyphs for the smoothing of their edges, in points.
constexpr CGFloat kShadowMargin = 2;

// PANGO_SCALE is 1024 units per point, so 2048 gives 2.0.
CGFloat fromPango(int units) {
    return static_cast<CGFloat>(units) / PANGO_SCALE;
}

// Unhinted, so that text laid out at one scale takes the same room at any other.
const cairo_font_options_t* fontOptions() {
    // Made once on first use and shared by every context; never freed.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(made, CAIRO_ANTIALIAS_GRAY);
        return made;
    }();
    return options;
}

void configure(PangoContext* context) {
    pango_cairo_context_set_font_options(context, fontOptions());
    // Unrounded glyph positions keep fractional advances, so a line's width does not change with
    // the device scale.
    pango_context_set_round_glyph_positions(context, FALSE);
}

std::string lowercase(std::string text) {
    // Per byte, ASCII only, so family names compare without case.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Logs, once per family, a face map naming a family missing from the app's fonts: fontconfig
// would quietly draw it in another.
void checkInstalled(const std::string& family) {
    // Built on the first call from the app's font map and not rebuilt; the generic names are added
    // so they are never reported.
    static const std::set<std::string> installed = [] {
        std::set<std::string> names = {"sans-serif", "serif", "monospace"};
        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(AppFontMap::shared(), &families, &count);
        for (int i = 0; i < count; ++i) {
            names.insert(lowercase(pango_font_family_get_name(families[i])));
        }
        g_free(families);
        return names;
    }();
    // Holds each family already logged, so each is logged at most once.
    static std::set<std::string> reported;
    const std::string key = lowercase(family);
    if (!installed.contains(key) && reported.insert(key).second) {
        LOG_ERROR("The app's fonts have no family \"{}\"; its text is drawn in another family",
                  family);
    }
}

PangoFontDescriptionPtr fontDescription(const std::shared_ptr<UIFont>& font) {
    const auto drawn = PangoTextLayout::drawnFont(font);
    const UIFontFace& face = drawn->face();
    // A face with no drawing family falls back to the generic sans-serif.
    const std::string family = face.drawingFamily.empty() ? "sans-serif" : face.drawingFamily;
    checkInstalled(family);
    PangoFontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family.c_str());
    // Cast as is, so face weights must already be on pango's numeric scale (400 regular, 700
    // bold).
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(face.weight));
    pango_font_description_set_style(description.get(),
                                     face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // In pango units: 17 points become 17408.
    pango_font_description_set_absolute_size(description.get(), drawn->pointSize() * PANGO_SCALE);
    return description;
}

guint16 channel(CGFloat component) {
    // Clamped to 0–1, then scaled to 16 bits: 0.5 gives lround(32767.5) = 32768.
    return static_cast<guint16>(std::lround(std::clamp<CGFloat>(component, 0, 1) * 65535));
}

void insert(PangoAttrList* list, PangoAttribute* attribute, const NSRange& range) {
    // Pango reads these as byte offsets into the UTF-8 text, so run ranges must be byte ranges.
    attribute->start_index = static_cast<guint>(range.location);
    attribute->end_index = static_cast<guint>(NSMaxRange(range));
    pango_attr_list_insert(list, attribute);
}

// Each run gives three attributes over its range: its font, its colour (black when none) and its
// alpha.
PangoAttrListPtr attributesOf(const NSAttributedString& text) {
    PangoAttrListPtr list(pango_attr_list_new());
    for (const auto& run : text.runs()) {
        insert(list.get(), pango_attr_font_desc_new(fontDescription(run.attributes.font).get()),
               run.range);
        const auto colour = run.attributes.foregroundColor ? run.attributes.foregroundColor->rgba()
                                                           : UIColor::RGBA{0, 0, 0, 1};
        insert(list.get(),
               pango_attr_foreground_new(channel(colour.red), channel(colour.green),
                                         channel(colour.blue)),
               run.range);
        // Pango reads an alpha of 0 as "not set", which would draw clear text opaque.
        insert(list.get(),
               pango_attr_foreground_alpha_new(std::max<guint16>(channel(colour.alpha), 1)),
               run.range);
    }
    return list;
}

// The device pixels that `box` (in user space) touches.
PangoTextLayout::PixelBox devicePixelsOf(cairo_t* cairo, const CGRect& box) {
    double left = INFINITY;
    double top = INFINITY;
    double right = -INFINITY;
    double bottom = -INFINITY;
    for (double x : {CGRectGetMinX(box), CGRectGetMaxX(box)}) {
        for (double y : {CGRectGetMinY(box), CGRectGetMaxY(box)}) {
            double deviceX = x;
            double deviceY = y;
            cairo_user_to_device(cairo, &deviceX, &deviceY);
            left = std::min(left, deviceX);
            top = std::min(top, deviceY);
            right = std::max(right, deviceX);
            bottom = std::max(bottom, deviceY);
        }
    }
    // Clamping keeps the int cast defined for huge or infinite corners.
    const auto whole = [](double value) { return static_cast<int>(std::clamp(value, -1e6, 1e6)); };
    const int x = whole(std::floor(left));
    const int y = whole(std::floor(top));
    // Floor and ceil take in partly touched pixels: 20.4 to 41.4 gives x 20, width 22.
    return {x, y, whole(std::ceil(right)) - x, whole(std::ceil(bottom)) - y};
}

bool truncates(NSLineBreakMode mode) {
    return mode == NSLineBreakMode::ByTruncatingHead ||
           mode == NSLineBreakMode::ByTruncatingMiddle || mode == NSLineBreakMode::ByTruncatingTail;
}

PangoEllipsizeMode ellipsizeMode(NSLineBreakMode mode) {
    switch (mode) {
        case NSLineBreakMode::ByTruncatingHead:
            return PANGO_ELLIPSIZE_START;
        case NSLineBreakMode::ByTruncatingMiddle:
            return PANGO_ELLIPSIZE_MIDDLE;
        case NSLineBreakMode::ByTruncatingTail:
            return PANGO_ELLIPSIZE_END;
        default:
            return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment alignmentOf(NSTextAlignment alignment) {
    switch (alignment) {
        case NSTextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        case NSTextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        // Natural and Justified fall here; justification is set apart by pango_layout_set_justify.
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

PangoContext* PangoTextLayout::measuringContext() {
    // No cairo target is attached, so metrics come out at one unit per point; made once and never
    // freed.
    static PangoContext* context = [] {
        PangoContext* made = pango_font_map_create_context(AppFontMap::shared());
        configure(made);
        return made;
    }();
    return context;
}

GObjectPtr<PangoContext> PangoTextLayout::contextFor(cairo_t* cairo) {
    GObjectPtr<PangoContext> context(pango_font_map_create_context(AppFontMap::shared()));
    // The cairo transform is taken first; configure then runs last, so the target's own font
    // options cannot replace the shared ones.
    pango_cairo_update_context(cairo, context.get());
    configure(context.get());
    return context;
}

std::shared_ptr<UIFont> PangoTextLayout::drawnFont(const std::shared_ptr<UIFont>& font) {
    return font ? font : UIFont::systemFontOfSize(kDefaultFontSize);
}

PangoTextLayout::PangoTextLayout(PangoContext* context, const NSAttributedString& text,
                                 CGSize bounds, const TextLayoutOptions& options)
    : layout_(pango_layout_new(context)) {
    // Empty text leaves no lines: size is zero, draw does nothing, and index and rect queries find
    // nothing.
    if (text.length() == 0) {
        return;
    }
    // The options' line-break mode holds unless a run's paragraph style replaces the whole style.
    paragraphStyle_.lineBreakMode = options.lineBreakMode;
    for (const auto& run : text.runs()) {
        // Only the first run carrying a paragraph style counts, and likewise only the first
        // shadow.
        if (run.attributes.paragraphStyle) {
            paragraphStyle_ = *run.attributes.paragraphStyle;
            break;
        }
    }
    for (const auto& run : text.runs()) {
        if (run.attributes.shadow) {
            shadow_ = run.attributes.shadow;
            break;
        }
    }

    PangoLayout* layout = layout_.get();
    pango_layout_set_text(layout, text.string().data(), static_cast<int>(text.length()));
    pango_layout_set_attributes(layout, attributesOf(text).get());
    pango_layout_set_alignment(layout, alignmentOf(paragraphStyle_.alignment));
    pango_layout_set_justify(layout, paragraphStyle_.alignment == NSTextAlignment::Justified);
    pango_layout_set_wrap(layout, paragraphStyle_.lineBreakMode == NSLineBreakMode::ByCharWrapping
                                      ? PANGO_WRAP_CHAR
                                      : PANGO_WRAP_WORD_CHAR);
    const bool wraps = bounds.width > 0;
    if (wraps) {
        // Floored in pango units: 100.5 points gives 102912.
        pango_layout_set_width(layout, static_cast<int>(std::floor(bounds.width * PANGO_SCALE)));
    }

    // Every line is laid out first, so each one's top is known before choosing how many fit.
    _layOut(0);
    // The lines that fit: no more than asked for, none beyond the height, never fewer than one.
    std::size_t kept = lines_.size();
    if (options.numberOfLines > 0) {
        kept = std::min<std::size_t>(kept, static_cast<std::size_t>(options.numberOfLines));
    }
    if (bounds.height > 0) {
        // Starts at one so a first line taller than the height still stays. With 20-point lines
        // and a height of 45, line two ends at 40 and fits, line three ends at 60 and does not, so
        // two are kept.
        std::size_t fitting = 1;
        while (fitting < kept &&
               lines_[fitting].top + lines_[fitting].height <= bounds.height + 1e-6) {
            ++fitting;
        }
        kept = std::min(kept, fitting);
    }
    if (kept < lines_.size()) {
        if (wraps && truncates(paragraphStyle_.lineBreakMode)) {
            pango_layout_set_ellipsize(layout, ellipsizeMode(paragraphStyle_.lineBreakMode));
            // A negative height is pango's line count per paragraph, so the last kept line ends in
            // an ellipsis.
            pango_layout_set_height(layout, -static_cast<int>(kept));
        }
        // The second pass stops after the kept lines, also cutting lines when nothing truncates.
        _layOut(static_cast<int>(kept));
    }
}

void PangoTextLayout::_layOut(int lineLimit) {
    lines_.clear();
    height_ = 0;
    // Tops are summed from the adjusted heights here, not taken from pango's own line positions.
    PangoLayoutIter* iterator = pango_layout_get_iter(layout_.get());
    do {
        if (lineLimit > 0 && static_cast<int>(lines_.size()) == lineLimit) {
            break;
        }
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
        const CGFloat natural = fromPango(logical.height);
        // Pango gives the baseline from the layout's top; taking the line's top away leaves the
        // ascent.
        const CGFloat ascent = fromPango(pango_layout_iter_get_baseline(iterator) - logical.y);
        // With natural 20, ascent 16 and a minimum of 30, height is 30 and the baseline sits 26
        // below the top, so the 10 points added go above the glyphs.
        CGFloat height = std::max(natural, paragraphStyle_.minimumLineHeight);
        if (paragraphStyle_.maximumLineHeight > 0) {
            height = std::min(height, paragraphStyle_.maximumLineHeight);
        }
        // Room added or taken by the line heights comes off the top of the line, as on the
        // platform: the glyphs keep their place above the line's bottom.
        const CGFloat descent = natural - ascent;
        lines_.push_back({pango_layout_iter_get_line_readonly(iterator), fromPango(logical.x),
                          height_, height, height_ + height - descent, fromPango(logical.width)});
        height_ += height;
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
}

CGSize PangoTextLayout::size() const {
    CGFloat widest = 0;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
    }
    // The tolerance stops float error rounding up: 20.0000001 gives 20, while 20.3 gives 21.
    return {std::ceil(widest - 1e-6), std::ceil(height_ - 1e-6)};
}

std::optional<std::size_t> PangoTextLayout::indexAtPoint(CGPoint point) const {
    for (const Line& line : lines_) {
        // Line boxes come from _layOut, so the added line heights count as hits.
        if (point.y < line.top || point.y >= line.top + line.height) {
            continue;
        }
        if (point.x < line.x || point.x >= line.x + line.width) {
            return std::nullopt;
        }
        int index = 0;
        int trailing = 0;
        // The x passed is relative to the line's left; the trailing flag is ignored, so a hit
        // anywhere on a character gives its first byte.
        if (!pango_layout_line_x_to_index(
                line.line, static_cast<int>((point.x - line.x) * PANGO_SCALE), &index, &trailing)) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(index);
    }
    return std::nullopt;
}

std::optional<CGRect> PangoTextLayout::rectOfIndex(std::size_t index) const {
    for (const Line& line : lines_) {
        const auto start = static_cast<std::size_t>(line.line->start_index);
        // Pango line start and length are byte counts, matching the byte index asked for.
        if (index < start || index >= start + static_cast<std::size_t>(line.line->length)) {
            continue;
        }
        PangoRectangle position;
        pango_layout_index_to_pos(layout_.get(), static_cast<int>(index), &position);
        // Right-to-left characters advance leftwards.
        const CGFloat x = fromPango(std::min(position.x, position.x + position.width));
        // The top and height are the line's adjusted box, not pango's; an advance of −8 at x 50
        // gives a box from 42, 8 wide.
        return CGRect{{x, line.top}, {std::abs(fromPango(position.width)), line.height}};
    }
    return std::nullopt;
}

CGFloat PangoTextLayout::caretX(std::size_t index) const {
    PangoRectangle strong;
    // No line check here; the index goes straight to pango, cast to int.
    pango_layout_get_cursor_pos(layout_.get(), static_cast<int>(index), &strong, nullptr);
    return fromPango(strong.x);
}

std::size_t PangoTextLayout::estimatedBytes() const {
    // A flat 1024 bytes plus 64 per character.
    std::size_t bytes =
        1024 + 64 * static_cast<std::size_t>(pango_layout_get_character_count(layout_.get()));
    if (shadow_ && !lines_.empty()) {
        const PangoMatrix* matrix =
            pango_context_get_matrix(pango_layout_get_context(layout_.get()));
        const double pixelsPerSquarePoint =
            matrix ? std::abs(matrix->xx * matrix->yy - matrix->xy * matrix->yx) : 1;
        const CGRect ink = _inkBox(CGRectZero);
        // One more than the drawn margin, for the whole-pixel rounding of the box.
        const CGFloat margin = std::abs(shadow_->shadowBlurRadius / 2) + kShadowMargin + 1;
        // Four bytes per ARGB pixel: a 100 × 20 ink box with blur 4 grows to 110 × 30, and at
        // scale 2 that is 13200 pixels, 52800 bytes.
        bytes += static_cast<std::size_t>(4 * (ink.size.width + 2 * margin) *
                                          (ink.size.height + 2 * margin) * pixelsPerSquarePoint);
    }
    return bytes;
}

void PangoTextLayout::draw(cairo_t* cairo, const CGRect& rect) const {
    if (lines_.empty()) {
        return;
    }
    if (shadow_) {
        // Drawn before the glyphs so they cover it.
        _drawShadow(cairo, rect);
    }
    for (const Line& line : lines_) {
        // pango_cairo_show_layout_line draws from the baseline at the current point; only rect's
        // origin is used, since alignment is already in each line's x.
        cairo_move_to(cairo, rect.origin.x + line.x, rect.origin.y + line.baseline);
        pango_cairo_show_layout_line(cairo, line.line);
    }
}

CGRect PangoTextLayout::_inkBox(const CGRect& rect) const {
    CGFloat left = INFINITY;
    CGFloat top = INFINITY;
    CGFloat right = -INFINITY;
    CGFloat bottom = -INFINITY;
    // Callers check lines_ first: with none the box would be built from infinities.
    for (const Line& line : lines_) {
        PangoRectangle ink;
        pango_layout_line_get_extents(line.line, &ink, nullptr);
        left = std::min(left, rect.origin.x + line.x + fromPango(ink.x));
        // Pango gives a line's ink from its baseline, so ink.y is mostly negative.
        top = std::min(top, rect.origin.y + line.baseline + fromPango(ink.y));
        right = std::max(right, rect.origin.x + line.x + fromPango(ink.x + ink.width));
        bottom = std::max(bottom, rect.origin.y + line.baseline + fromPango(ink.y + ink.height));
    }
    return {{left, top}, {right - left, bottom - top}};
}

void PangoTextLayout::_drawShadow(cairo_t* cairo, const CGRect& rect) const {
    const auto colour =
        shadow_->shadowColor ? shadow_->shadowColor->rgba() : UIColor::RGBA{0, 0, 0, 1.0 / 3};
    // The shadow is transparent outside its glyphs' box, grown by the blur and smoothing.
    const CGFloat margin = std::abs(shadow_->shadowBlurRadius / 2) + kShadowMargin;
    const PixelBox box =
        devicePixelsOf(cairo, CGRectInset(CGRectOffset(_inkBox(rect), shadow_->shadowOffset.width,
                                                       shadow_->shadowOffset.height),
                                          -margin, -margin));
    // A transform that squashes the box to nothing draws no shadow.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    ShadowPixels wanted;
    cairo_get_matrix(cairo, &wanted.matrix);
    wanted.origin = rect.origin;
    wanted.box = box;
    // Reused while only a whole-pixel move separates the draws; otherwise rendered again and kept.
    if (!shadowPixels_ || !shadowPixels_->drawnAlike(wanted)) {
        wanted.surface = _renderShadow(wanted, colour);
        shadowPixels_ = std::move(wanted);
    }
    cairo_save(cairo);
    // Identity, so the surface's pixels land exactly on the device box they were rendered for.
    cairo_identity_matrix(cairo);
    cairo_set_source_surface(cairo, shadowPixels_->surface.get(), box.x, box.y);
    // The alpha is applied here because the render sums its copies to full strength.
    cairo_paint_with_alpha(cairo, colour.alpha);
    cairo_restore(cairo);
}

SharedCairoSurface PangoTextLayout::_renderShadow(const ShadowPixels& placement,
                                                  const UIColor::RGBA& colour) const {
    // Drawn exactly as into a group over the box: the same transform, the device pixels offset.
    SharedCairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, placement.box.width, placement.box.height),
        cairo_surface_destroy);
    // The offset lets the same matrix as the target draw device pixel box.x into column 0.
    cairo_surface_set_device_offset(surface.get(), -placement.box.x, -placement.box.y);
    {
        CairoPtr painter(cairo_create(surface.get()));
        cairo_t* cairo = painter.get();
        cairo_set_matrix(cairo, &placement.matrix);
        // The blur is a box of nine copies added together, each a ninth strong.
        const CGFloat spread = shadow_->shadowBlurRadius / 2;
        std::vector<CGPoint> offsets = {{0, 0}};
        if (spread > 0) {
            offsets.clear();
            for (CGFloat dx : {-spread, CGFloat(0), spread}) {
                for (CGFloat dy : {-spread, CGFloat(0), spread}) {
                    offsets.push_back({dx, dy});
                }
            }
        }
        const CGPoint origin = placement.origin;
        // ADD lets overlapping copies build up instead of covering one another.
        cairo_set_operator(cairo, CAIRO_OPERATOR_ADD);
        cairo_set_source_rgba(cairo, colour.red, colour.green, colour.blue, 1.0 / offsets.size());
        for (const CGPoint& offset : offsets) {
            for (const Line& line : lines_) {
                cairo_move_to(cairo, origin.x + line.x + shadow_->shadowOffset.width + offset.x,
                              origin.y + line.baseline + shadow_->shadowOffset.height + offset.y);
                pango_cairo_layout_line_path(cairo, line.line);
            }
            // One fill per offset takes in every line's glyphs.
            cairo_fill(cairo);
        }
    }
    // Flushed before the surface is read as a source.
    cairo_surface_flush(surface.get());
    // Reset, so set_source_surface at box.x, box.y places it in device space.
    cairo_surface_set_device_offset(surface.get(), 0, 0);
    return surface;
}

bool PangoTextLayout::ShadowPixels::drawnAlike(const ShadowPixels& other) const {
    const auto& a = matrix;
    const auto& b = other.matrix;
    // Moved by whole device pixels, the shadow's pixels are the same.
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy &&
           a.x0 - box.x == b.x0 - other.box.x && a.y0 - box.y == b.y0 - other.box.y &&
           origin == other.origin && box.width == other.box.width && box.height == other.box.height;
}
