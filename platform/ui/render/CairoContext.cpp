/*
 * Draws onto a cairo context while keeping its own alpha, which cairo does not hold. That alpha is
 * saved and restored in step with cairo_save and cairo_restore and with each transparency layer,
 * and multiplied into every paint, fill and colour. Images come from ImageSurfaceCache. When the
 * image has no cap insets and the transform is a plain positive scale, it is resampled once to
 * whole device pixels through ScaledSurfaceCache; otherwise it is drawn as up to nine slices. Text
 * layouts come from TextLayoutCache. saveGState must pair with restoreGState and
 * beginTransparencyLayer with an end call; an unmatched end only logs.
 */
#include "platform/ui/render/CairoContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/render/ImageSurfaceCache.h"
#include "platform/ui/render/ScaledSurfaceCache.h"
#include "platform/ui/render/TextLayoutCache.h"

namespace {

// Larger pictures are filtered as they are drawn rather than kept resampled.
constexpr double kLargestResampledPixels = 4096.0 * 4096.0;
// Pictures placed farther off than this are never on a bitmap.
constexpr double kFarthestPixel = 1 << 30;

cairo_fill_rule_t fillRule(CGPathFillRule rule) {
    return rule == CGPathFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t lineCap(CGLineCap cap) {
    switch (cap) {
        case CGLineCap::Round:
            return CAIRO_LINE_CAP_ROUND;
        case CGLineCap::Square:
            return CAIRO_LINE_CAP_SQUARE;
        default:
            return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t lineJoin(CGLineJoin join) {
    switch (join) {
        case CGLineJoin::Round:
            return CAIRO_LINE_JOIN_ROUND;
        case CGLineJoin::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        default:
            return CAIRO_LINE_JOIN_MITER;
    }
}

// Cap insets never overlap: when the rectangle is smaller than both caps together, they shrink
// in proportion and the middle vanishes.
std::array<CGFloat, 4> edges(CGFloat origin, CGFloat length, CGFloat startCap, CGFloat endCap) {
    // Example: a length of 10 with caps of 8 and 4 (12 in all) gives a start cap of 6.67 and an
    // end cap of 3.33. The middle is then zero wide, and drawImage skips zero-sized slices. The
    // caps > 0 test avoids dividing by zero.
    const CGFloat caps = startCap + endCap;
    if (caps > length && caps > 0) {
        startCap = length * startCap / caps;
        endCap = length - startCap;
    }
    return {origin, origin + startCap, origin + length - endCap, origin + length};
}

}  // namespace

CairoContext::CairoContext(cairo_t* cairo) : cairo_(cairo) {}

void CairoContext::saveGState() {
    cairo_save(cairo_);
    // Cairo's own state stack doesn't hold this context's alpha, so it is pushed alongside.
    savedAlphas_.push_back(alpha_);
}

void CairoContext::restoreGState() {
    // Checked so that cairo_restore is never called without a matching save.
    if (savedAlphas_.empty()) {
        LOG_ERROR("restoreGState without a saved state");
        return;
    }
    cairo_restore(cairo_);
    alpha_ = savedAlphas_.back();
    savedAlphas_.pop_back();
}

void CairoContext::concatCTM(const CGAffineTransform& transform) {
    const cairo_matrix_t matrix = {transform.a, transform.b,  transform.c,
                                   transform.d, transform.tx, transform.ty};
    cairo_transform(cairo_, &matrix);
}

void CairoContext::setAlpha(CGFloat alpha) {
    alpha_ = std::clamp<CGFloat>(alpha, 0, 1);
}

void CairoContext::beginTransparencyLayer(CGFloat alpha) {
    // The layer's alpha and the alpha outside are kept, and drawing inside starts at full alpha so
    // it is faded only once, when the layer is painted.
    cairo_push_group(cairo_);
    layers_.push_back({std::clamp<CGFloat>(alpha, 0, 1), alpha_});
    alpha_ = 1;
}

std::optional<CGFloat> CairoContext::_popLayer() {
    if (layers_.empty()) {
        LOG_ERROR("endTransparencyLayer without a layer");
        return std::nullopt;
    }
    const Layer layer = layers_.back();
    layers_.pop_back();
    alpha_ = layer.alphaOutside;
    return layer.alpha;
}

void CairoContext::endTransparencyLayer() {
    const auto alpha = _popLayer();
    if (!alpha) {
        return;
    }
    cairo_pop_group_to_source(cairo_);
    // The outer alpha has just been put back, so both multiply: a layer at 0.8 inside an alpha of
    // 0.5 is painted at 0.4.
    cairo_paint_with_alpha(cairo_, *alpha * alpha_);
}

CairoContext::EndedLayer CairoContext::endTransparencyLayerUnpainted() {
    const auto alpha = _popLayer();
    if (!alpha) {
        return {};
    }
    // Popping leaves nothing painted. The group's surface gets an extra reference so it outlives
    // the pattern destroyed below, and its device offset is returned so the caller can place it.
    cairo_pattern_t* group = cairo_pop_group(cairo_);
    cairo_surface_t* surface = nullptr;
    EndedLayer ended;
    if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS) {
        ended.surface = SharedCairoSurface(cairo_surface_reference(surface), cairo_surface_destroy);
        cairo_surface_get_device_offset(surface, &ended.offsetX, &ended.offsetY);
    }
    cairo_pattern_destroy(group);
    ended.alpha = *alpha;
    return ended;
}

void CairoContext::paintSurface(cairo_surface_t* surface, const cairo_matrix_t& toSurface,
                                CGFloat alpha) {
    cairo_save(cairo_);
    _paintSurface(surface, toSurface, alpha);
    cairo_restore(cairo_);
}

void CairoContext::paintSurfaceWithin(cairo_surface_t* surface, const cairo_matrix_t& toSurface,
                                      const PixelRect& area, CGFloat alpha) {
    cairo_save(cairo_);
    // The current clip and transform are dropped, so `area` is in device pixels and is the only
    // clip in force.
    cairo_reset_clip(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_rectangle(cairo_, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cairo_);
    _paintSurface(surface, toSurface, alpha);
    cairo_restore(cairo_);
}

void CairoContext::_paintSurface(cairo_surface_t* surface, const cairo_matrix_t& toSurface,
                                 CGFloat alpha) {
    // With the identity matrix, `toSurface` maps device pixels straight to the surface's pixels.
    cairo_identity_matrix(cairo_);
    cairo_set_source_surface(cairo_, surface, 0, 0);
    cairo_pattern_t* source = cairo_get_source(cairo_);
    cairo_pattern_set_matrix(source, &toSurface);
    // Sampled between pixels, the edges repeat rather than fade into nothing.
    cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    // The given alpha is clamped and then multiplied by the context's alpha.
    cairo_paint_with_alpha(cairo_, std::clamp<CGFloat>(alpha, 0, 1) * alpha_);
}

void CairoContext::clipToRect(const CGRect& rect) {
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cairo_);
}

void CairoContext::clipToPath(const CGPath& path, CGPathFillRule rule) {
    _addPath(path);
    cairo_set_fill_rule(cairo_, fillRule(rule));
    cairo_clip(cairo_);
}

void CairoContext::fillRect(const CGRect& rect, const UIColor& color) {
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    _setSource(color);
    cairo_fill(cairo_);
}

void CairoContext::fillPath(const CGPath& path, const UIColor& color, CGPathFillRule rule) {
    _addPath(path);
    _setSource(color);
    cairo_set_fill_rule(cairo_, fillRule(rule));
    cairo_fill(cairo_);
}

void CairoContext::strokePath(const CGPath& path, const UIColor& color,
                              const CGStrokeStyle& style) {
    _addPath(path);
    _setSource(color);
    cairo_set_line_width(cairo_, style.lineWidth);
    cairo_set_line_cap(cairo_, lineCap(style.lineCap));
    cairo_set_line_join(cairo_, lineJoin(style.lineJoin));
    cairo_set_miter_limit(cairo_, style.miterLimit);
    cairo_set_dash(cairo_, style.dashPattern.data(), static_cast<int>(style.dashPattern.size()),
                   style.dashPhase);
    cairo_stroke(cairo_);
    // The dash is cleared after the stroke so it does not stay in cairo's state after this call.
    cairo_set_dash(cairo_, nullptr, 0, 0);
}

void CairoContext::drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end) {
    const std::size_t count = gradient.colors.size();
    if (count == 0) {
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (std::size_t i = 0; i < count; ++i) {
        // Colours without a location are spread evenly: three colours give 0, 0.5 and 1. A single
        // colour sits at 0, which avoids dividing by count - 1 = 0.
        const CGFloat location = i < gradient.locations.size() ? gradient.locations[i]
                                 : count == 1
                                     ? 0
                                     : static_cast<CGFloat>(i) / static_cast<CGFloat>(count - 1);
        const auto colour = gradient.colors[i]->rgba();
        cairo_pattern_add_color_stop_rgba(pattern, location, colour.red, colour.green, colour.blue,
                                          colour.alpha);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cairo_, pattern);
    cairo_paint_with_alpha(cairo_, alpha_);
    cairo_pattern_destroy(pattern);
}

void CairoContext::drawImage(const UIImage& image, const CGRect& rect) {
    const auto surface = ImageSurfaceCache::shared().surfaceFor(image);
    // Nothing is drawn for an image with no surface or for an empty or negative rectangle.
    if (!surface || rect.size.width <= 0 || rect.size.height <= 0) {
        return;
    }
    const CGFloat scale = image.scale();
    const CGFloat width = cairo_image_surface_get_width(surface.get());
    const CGFloat height = cairo_image_surface_get_height(surface.get());
    const UIEdgeInsets& caps = image.capInsets();
    // Only images with no cap insets are resampled; if the transform doesn't allow it, they fall
    // through to the nine-slice path as a single stretched middle.
    if (caps == UIEdgeInsetsZero && _drawResampled(image, surface, rect)) {
        return;
    }
    // Tiling applies only to the edges and the middle. The corners are always scaled, and an image
    // with no caps is always stretched.
    const bool tiled =
        image.resizingMode() == UIImageResizingMode::Tile && caps != UIEdgeInsetsZero;
    // Three columns and three rows of the source (in pixels) and of the rectangle (in points).
    const auto sourceX = edges(0, width, caps.left * scale, caps.right * scale);
    const auto sourceY = edges(0, height, caps.top * scale, caps.bottom * scale);
    const auto destinationX = edges(rect.origin.x, rect.size.width, caps.left, caps.right);
    const auto destinationY = edges(rect.origin.y, rect.size.height, caps.top, caps.bottom);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const CGRect source = {
                {sourceX[column], sourceY[row]},
                {sourceX[column + 1] - sourceX[column], sourceY[row + 1] - sourceY[row]}};
            const CGRect destination = {{destinationX[column], destinationY[row]},
                                        {destinationX[column + 1] - destinationX[column],
                                         destinationY[row + 1] - destinationY[row]}};
            if (source.size.width > 0 && source.size.height > 0 && destination.size.width > 0 &&
                destination.size.height > 0) {
                _drawSlice(surface.get(), source, destination, tiled && (row == 1 || column == 1),
                           scale);
            }
        }
    }
}

std::optional<PixelRect> CairoContext::resampledPixels(const CGAffineTransform& toDevice,
                                                       const CGRect& rect) {
    // Only transforms that scale each axis by a positive factor, without rotating or skewing, can
    // line the image up with whole device pixels.
    if (toDevice.b != 0 || toDevice.c != 0 || toDevice.a <= 0 || toDevice.d <= 0) {
        return std::nullopt;
    }
    // The rectangle in whole device pixels: the image is resampled to exactly that size once and
    // then copied pixel for pixel.
    const double left = std::round(toDevice.a * rect.origin.x + toDevice.tx);
    const double top = std::round(toDevice.d * rect.origin.y + toDevice.ty);
    const double right = std::round(toDevice.a * CGRectGetMaxX(rect) + toDevice.tx);
    const double bottom = std::round(toDevice.d * CGRectGetMaxY(rect) + toDevice.ty);
    const double width = right - left;
    const double height = bottom - top;
    // Written to refuse a rectangle that is not a number as well.
    if (!(width >= 1 && height >= 1 && width * height <= kLargestResampledPixels) ||
        !(std::abs(left) < kFarthestPixel && std::abs(top) < kFarthestPixel)) {
        return std::nullopt;
    }
    return PixelRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom)};
}

SharedCairoSurface CairoContext::resampledSurface(const UIImage& image,
                                                  const SharedCairoSurface& surface, int width,
                                                  int height, bool blended) {
    // An image already the right size is drawn from its own surface with no resampling.
    if (width == cairo_image_surface_get_width(surface.get()) &&
        height == cairo_image_surface_get_height(surface.get())) {
        return surface;
    }
    // The cached copy is keyed on the image's bitmap when it has one, and otherwise on its
    // surface.
    const std::shared_ptr<const void> pixels =
        image.bitmap() ? std::shared_ptr<const void>(image.bitmap()) : surface;
    return ScaledSurfaceCache::shared().surfaceFor(pixels, surface.get(), width, height, blended);
}

bool CairoContext::_drawResampled(const UIImage& image, const SharedCairoSurface& surface,
                                  const CGRect& rect) {
    cairo_matrix_t toDevice;
    cairo_get_matrix(cairo_, &toDevice);
    const auto placed = resampledPixels(
        {toDevice.xx, toDevice.yx, toDevice.xy, toDevice.yy, toDevice.x0, toDevice.y0}, rect);
    if (!placed) {
        return false;
    }
    const double left = placed->left;
    const double top = placed->top;
    const double width = placed->right - placed->left;
    const double height = placed->bottom - placed->top;
    const auto resampled =
        resampledSurface(image, surface, static_cast<int>(width), static_cast<int>(height));
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    // Any path left over from earlier calls is cleared so that only this rectangle is filled.
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, left, top, width, height);
    cairo_set_source_surface(cairo_, resampled.get(), left, top);
    // The resampled surface matches the device pixels one for one, so nearest sampling copies them
    // exactly.
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
    // A plain fill is enough at full alpha; otherwise the rectangle becomes a clip and the source
    // is painted through it with the alpha.
    if (alpha_ >= 1) {
        cairo_fill(cairo_);
    } else {
        cairo_clip(cairo_);
        cairo_paint_with_alpha(cairo_, alpha_);
    }
    cairo_restore(cairo_);
    return true;
}

void CairoContext::_drawSlice(cairo_surface_t* surface, const CGRect& source,
                              const CGRect& destination, bool tiled, CGFloat scale) {
    // A sub-surface, so that the edges of a slice repeat its own pixels, not its neighbours'.
    cairo_surface_t* slice = cairo_surface_create_for_rectangle(
        surface, source.origin.x, source.origin.y, source.size.width, source.size.height);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(slice);
    cairo_pattern_set_extend(pattern, tiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_matrix_t matrix;
    // The pattern matrix maps user space to slice pixels: p = scale × (point − destination
    // origin). Tiled slices use the image scale, so tiles keep their natural size. Stretched
    // slices use the source-to-destination ratio: a 20-pixel source into 40 points gives 0.5,
    // filling the destination once.
    cairo_matrix_init_scale(&matrix, tiled ? scale : source.size.width / destination.size.width,
                            tiled ? scale : source.size.height / destination.size.height);
    cairo_matrix_translate(&matrix, -destination.origin.x, -destination.origin.y);
    cairo_pattern_set_matrix(pattern, &matrix);

    cairo_save(cairo_);
    cairo_rectangle(cairo_, destination.origin.x, destination.origin.y, destination.size.width,
                    destination.size.height);
    // The clip keeps a padded or repeated pattern from painting past the slice's own destination.
    cairo_clip(cairo_);
    cairo_set_source(cairo_, pattern);
    cairo_paint_with_alpha(cairo_, alpha_);
    cairo_restore(cairo_);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(slice);
}

void CairoContext::drawAttributedString(const NSAttributedString& text, const CGRect& rect,
                                        const TextLayoutOptions& options) {
    const auto layout = TextLayoutCache::shared().drawnLayout(cairo_, text, rect.size, options);
    if (alpha_ >= 1) {
        layout->draw(cairo_, rect);
        return;
    }
    // Below full alpha, the text is drawn into a group and faded as one, so overlapping glyphs and
    // decorations don't show through each other.
    cairo_push_group(cairo_);
    layout->draw(cairo_, rect);
    cairo_pop_group_to_source(cairo_);
    cairo_paint_with_alpha(cairo_, alpha_);
}

void CairoContext::_setSource(const UIColor& color) {
    const auto colour = color.rgba();
    // The colour's own alpha is multiplied by the context's alpha.
    cairo_set_source_rgba(cairo_, colour.red, colour.green, colour.blue, colour.alpha * alpha_);
}

void CairoContext::_addPath(const CGPath& path) {
    // Cairo keeps the current path between calls, so it is cleared first to keep earlier segments
    // out of this fill, stroke or clip.
    cairo_new_path(cairo_);
    for (const auto& element : path.elements()) {
        const auto& p = element.points;
        switch (element.type) {
            case CGPath::ElementType::MoveToPoint:
                cairo_move_to(cairo_, p[0].x, p[0].y);
                break;
            case CGPath::ElementType::AddLineToPoint:
                cairo_line_to(cairo_, p[0].x, p[0].y);
                break;
            case CGPath::ElementType::AddCurveToPoint:
                cairo_curve_to(cairo_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case CGPath::ElementType::CloseSubpath:
                cairo_close_path(cairo_);
                break;
        }
    }
}
