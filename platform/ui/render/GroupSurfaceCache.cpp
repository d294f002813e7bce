/*
 * Keeps, per layer, a surface holding what a translucent group drew. Later replays composite that
 * surface at the group's alpha instead of replaying its calls, as long as the layer is the same
 * live one and the calls compare equal. Frame::composite decides for each BeginGroup op. Groups at
 * the frame's scale are drawn in place through the context's own transparency layer, scaled groups
 * are drawn on a surface of their own at a quarter-octave step of scale, and a scaled group
 * holding one picture takes _compositedLonePicture instead. Each use marks its entry used, and
 * dropUnused, called between frames, erases entries that went unused. A false return means the
 * group was not drawn here.
 */
#include "platform/ui/render/GroupSurfaceCache.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/render/CairoContext.h"
#include "platform/ui/render/ImageSurfaceCache.h"
#include "platform/ui/render/PixelRect.h"

namespace {

// Larger groups are drawn as they are replayed.
constexpr double kLargestSurfacePixels = 4096.0 * 4096.0;
// Tolerance for comparing matrix entries and rect edges, and for keeping a ratio a hair above a
// step, through rounding error, on that step.
constexpr double kEpsilon = 1e-6;

// The scale a group is drawn at: its own at the frame's scale, else the next step of a quarter
// octave from the frame's scale at or above it (sampled down by at most 2^(1/4) from there).
double drawnScale(double scale, double frameScale) {
    const double ratio = scale / frameScale;
    // Exactly the frame's scale is drawn at itself, in place.
    if (ratio == 1) {
        return scale;
    }
    // E.g. frame scale 2 and scale 3: log2(1.5)·4 ≈ 2.34 rounds up to 3, giving 2·2^(3/4) ≈ 3.36;
    // ratios below 1 give steps below the frame's scale.
    return frameScale * std::exp2(std::ceil(std::log2(ratio) * 4 - kEpsilon) / 4);
}

bool near(double a, double b) {
    return std::abs(a - b) < kEpsilon;
}

bool sameRect(const CGRect& a, const CGRect& b) {
    return near(a.origin.x, b.origin.x) && near(a.origin.y, b.origin.y) &&
           near(a.size.width, b.size.width) && near(a.size.height, b.size.height);
}

// Whether outer contains inner, within the tolerance on each edge.
bool holds(const CGRect& outer, const CGRect& inner) {
    return outer.origin.x <= inner.origin.x + kEpsilon &&
           outer.origin.y <= inner.origin.y + kEpsilon &&
           CGRectGetMaxX(outer) + kEpsilon >= CGRectGetMaxX(inner) &&
           CGRectGetMaxY(outer) + kEpsilon >= CGRectGetMaxY(inner);
}

bool sameCalls(const std::vector<DisplayList::Call>& kept, const DisplayList& list,
               std::size_t from, std::size_t to) {
    // A different count fails before any call is compared.
    if (kept.size() != to - from) {
        return false;
    }
    for (std::size_t index = from; index < to; ++index) {
        if (!(kept[index - from] == list.ops[index].call)) {
            return false;
        }
    }
    return true;
}

bool sameLayer(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Neither owner_before holding means both weak pointers share an owner; an expired one never
    // matches, even itself.
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// Whether the clip is one rectangle in the current coordinates.
bool rectangularClip(cairo_t* cairo) {
    // cairo reports the clip as a list of rectangles, or an error status when it cannot; only
    // exactly one rectangle counts.
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(cairo);
    const bool rectangular = rects->status == CAIRO_STATUS_SUCCESS && rects->num_rectangles == 1;
    cairo_rectangle_list_destroy(rects);
    return rectangular;
}

// Copies the calls of ops [from, to) to compare against later frames.
std::vector<DisplayList::Call> callsOf(const DisplayList& list, std::size_t from, std::size_t to) {
    std::vector<DisplayList::Call> calls;
    calls.reserve(to - from);
    for (std::size_t index = from; index < to; ++index) {
        calls.push_back(list.ops[index].call);
    }
    return calls;
}

}  // namespace

GroupSurfaceCache::Frame::Frame(GroupSurfaceCache& cache, CairoContext& context, CGFloat frameScale)
    : cache_(cache), context_(context), frameScale_(frameScale) {}

bool GroupSurfaceCache::Frame::composite(const DisplayList& list, std::size_t beginGroup) {
    const DisplayList::Op& op = list.ops[beginGroup];
    // Ops outside every layer have no cache entry to key on.
    if (op.layer < 0) {
        return false;
    }
    cairo_t* cairo = context_.cairo();
    cairo_matrix_t toDevice;
    cairo_get_matrix(cairo, &toDevice);
    // Turned or flipped groups are drawn as they come.
    if (toDevice.xy != 0 || toDevice.yx != 0 || !(toDevice.xx > 0) || !(toDevice.yy > 0)) {
        return false;
    }
    double left, top, right, bottom;
    // The clip extents in the current coordinates are what the group must supply; an empty clip is
    // not handled here.
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    if (!(right > left && bottom > top)) {
        return false;
    }
    const CGRect needed = {{left, top}, {right - left, bottom - top}};
    const double scaleX = drawnScale(toDevice.xx, frameScale_);
    const double scaleY = drawnScale(toDevice.yy, frameScale_);
    // In place when both device scales are their own steps.
    const bool inPlace = scaleX == toDevice.xx && scaleY == toDevice.yy;

    // A scaled group that is one picture skips the kept surfaces altogether.
    if (!inPlace &&
        cache_._compositedLonePicture(context_, list, beginGroup, toDevice, frameScale_)) {
        return true;
    }
    const DisplayList::Layer& layer = list.layers[static_cast<std::size_t>(op.layer)];
    // operator[] makes an empty entry for a new layer; without a surface it is never reusable.
    Kept& kept = cache_.kept_[layer.layer];
    cairo_matrix_t fromDevice = toDevice;
    // A singular matrix cannot map device pixels back to group coordinates.
    if (cairo_matrix_invert(&fromDevice) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    cairo_matrix_t toSurface;
    const auto placed = [&] {
        // Device pixels back to group coordinates, then on to the kept surface's pixels: the
        // direction a cairo pattern matrix maps.
        cairo_matrix_multiply(&toSurface, &fromDevice, &kept.toSurface);
        // In place, the kept pixels serve only when they land on whole pixels, one for one.
        if (!inPlace) {
            return true;
        }
        // In place, the map must be a translation by whole pixels; e.g. an x0 of 12.0000001 is set
        // to exactly 12, so compositing copies pixels without resampling.
        if (!near(toSurface.xx, 1) || !near(toSurface.yy, 1) ||
            !near(toSurface.x0, std::round(toSurface.x0)) ||
            !near(toSurface.y0, std::round(toSurface.y0))) {
            return false;
        }
        cairo_matrix_init_translate(&toSurface, std::round(toSurface.x0), std::round(toSurface.y0));
        return true;
    };
    const std::size_t groupEnd = op.groupEnd;
    // Reuse needs a surface, the same live layer, the same step of scale, a held area equal to the
    // clip extents in place or containing them when scaled, and equal calls; placed() runs last
    // because it also sets toSurface.
    const bool reusable =
        kept.surface && sameLayer(kept.alive, layer.alive) && kept.toSurface.xx == scaleX &&
        kept.toSurface.yy == scaleY &&
        (inPlace ? kept.inPlace && sameRect(kept.held, needed) : holds(kept.held, needed)) &&
        sameCalls(kept.calls, list, beginGroup + 1, groupEnd) && placed();
    if (!reusable) {
        if (!inPlace) {
            // The old surface is handed on, to be cleared and drawn again when its size still
            // fits.
            kept = _drawnScaled(list, beginGroup, needed, scaleX, scaleY, std::move(kept.surface));
        } else {
            kept = _drawnInPlace(context_, list, beginGroup, needed);
        }
        if (!kept.surface) {
            // Scaled, a failed draw returns false and leaves the group to be drawn as it comes.
            cache_.kept_.erase(layer.layer);
            // A group drawn in place is done with, pixels or not.
            return inPlace;
        }
        kept.alive = layer.alive;
        kept.calls = callsOf(list, beginGroup + 1, groupEnd);
        // Run again so toSurface matches the fresh surface; the fresh surface was drawn for this
        // placement, so the result is not checked.
        placed();
    }
    // Marks the entry so dropUnused keeps it.
    kept.used = true;
    // The group's alpha applies only here, so a change of alpha alone still reuses the pixels.
    const CGFloat alpha = std::get<DisplayList::BeginGroup>(op.call).alpha;
    // Sampled through an antialiased clip, cairo composites a few pixels at a time; within a
    // whole-pixel rectangle, a row at a time. Scaled, the group's edges are sampled anyway.
    if (!inPlace && !op.groupClip.empty()) {
        context_.paintSurfaceWithin(kept.surface.get(), toSurface, op.groupClip, alpha);
    } else {
        context_.paintSurface(kept.surface.get(), toSurface, alpha);
    }
    return true;
}

bool GroupSurfaceCache::_compositedLonePicture(CairoContext& context, const DisplayList& list,
                                               std::size_t beginGroup,
                                               const cairo_matrix_t& toDevice, CGFloat frameScale) {
    const DisplayList::Op& begin = list.ops[beginGroup];
    // Needs the whole-pixel clip the recorder stored; without it the group's clip may not be one
    // rectangle.
    if (begin.groupClip.empty()) {
        return false;
    }
    // The picture's transform, through the saves, restores and transforms around it.
    std::vector<cairo_matrix_t> saved;
    cairo_matrix_t current = toDevice;
    const DisplayList::Image* picture = nullptr;
    cairo_matrix_t placed{};
    // Walks the group's ops, tracking the transform through saves, restores and concats; any other
    // call, a second picture or a picture with cap insets ends the attempt.
    for (std::size_t index = beginGroup + 1; index < begin.groupEnd; ++index) {
        const DisplayList::Call& call = list.ops[index].call;
        if (std::holds_alternative<DisplayList::Save>(call)) {
            saved.push_back(current);
        } else if (std::holds_alternative<DisplayList::Restore>(call)) {
            if (saved.empty()) {
                // A restore with nothing saved inside the group would reach state from outside it.
                return false;
            }
            current = saved.back();
            saved.pop_back();
        } else if (const auto* concat = std::get_if<DisplayList::Concat>(&call)) {
            const CGAffineTransform& t = concat->transform;
            cairo_matrix_t applied;
            cairo_matrix_init(&applied, t.a, t.b, t.c, t.d, t.tx, t.ty);
            // applied before current, matching how the recorder concatenates.
            cairo_matrix_multiply(&current, &applied, &current);
        } else if (const auto* image = std::get_if<DisplayList::Image>(&call);
                   image && !picture && image->capInsets == UIEdgeInsetsZero) {
            picture = image;
            placed = current;
        } else {
            return false;
        }
    }
    // The picture must land upright with positive scales, as the group must.
    if (!picture || placed.xy != 0 || placed.yx != 0 || !(placed.xx > 0) || !(placed.yy > 0)) {
        return false;
    }
    // Where a fresh drawing copies it to.
    const auto area = CairoContext::resampledPixels(
        {placed.xx, placed.yx, placed.xy, placed.yy, placed.x0, placed.y0}, picture->rect);
    const auto surface = ImageSurfaceCache::shared().surfaceFor(*picture->image);
    // Both the destination pixels and a surface of the picture are needed.
    if (!area || !surface) {
        return false;
    }
    const auto stepped = [&](double scale, double points) {
        // Picture size in pixels at the scale's step, at least 1: e.g. 100 points at scale 3 with
        // frame scale 2 steps to about 3.36, giving 336 pixels.
        return std::max(1, static_cast<int>(std::lround(drawnScale(scale, frameScale) * points)));
    };
    const int width = stepped(placed.xx, picture->rect.size.width);
    const int height = stepped(placed.yy, picture->rect.size.height);
    // A picture too large to resample is drawn the ordinary way.
    if (static_cast<double>(width) * height > kLargestSurfacePixels) {
        return false;
    }
    const auto resampled =
        CairoContext::resampledSurface(*picture->image, surface, width, height, true);
    cairo_matrix_t toSurface;
    // Maps device pixels onto the resampled picture: the area's left edge moves to 0, then it
    // scales, e.g. an area 300 pixels wide over a 336-pixel picture gives 1.12.
    cairo_matrix_init_scale(&toSurface, double(width) / (area->right - area->left),
                            double(height) / (area->bottom - area->top));
    cairo_matrix_translate(&toSurface, -area->left, -area->top);
    const PixelRect shown = area->intersection(begin.groupClip);
    const int shownWidth = shown.right - shown.left;
    const int shownHeight = shown.bottom - shown.top;
    // A picture wholly outside the clip draws nothing, and that counts as composited.
    if (shown.empty()) {
        return true;
    }
    // The scratch surface only grows, keeping the larger size on each axis, so alternating sizes
    // do not reallocate each frame.
    if (!sampled_ || cairo_image_surface_get_width(sampled_.get()) < shownWidth ||
        cairo_image_surface_get_height(sampled_.get()) < shownHeight) {
        sampled_.reset(cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32,
            std::max(shownWidth, sampled_ ? cairo_image_surface_get_width(sampled_.get()) : 0),
            std::max(shownHeight, sampled_ ? cairo_image_surface_get_height(sampled_.get()) : 0)));
    }
    {
        CairoPtr cairo(cairo_create(sampled_.get()));
        // SOURCE replaces the scratch pixels, so leftovers from a larger earlier use need no
        // clearing inside the filled rectangle.
        cairo_set_operator(cairo.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cairo.get(), resampled.get(), 0, 0);
        cairo_pattern_t* source = cairo_get_source(cairo.get());
        cairo_matrix_t fromSampled;
        cairo_matrix_init_translate(&fromSampled, shown.left, shown.top);
        cairo_matrix_t toPicture;
        // Scratch pixel (0, 0) is device pixel (shown.left, shown.top), which then maps into the
        // resampled picture.
        cairo_matrix_multiply(&toPicture, &fromSampled, &toSurface);
        cairo_pattern_set_matrix(source, &toPicture);
        cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
        // PAD repeats edge pixels so bilinear samples at the picture's border do not fade toward
        // transparent.
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
        cairo_rectangle(cairo.get(), 0, 0, shownWidth, shownHeight);
        cairo_fill(cairo.get());
    }
    // Finished before the scratch surface is read as a source.
    cairo_surface_flush(sampled_.get());
    cairo_matrix_t toSampled;
    cairo_matrix_init_translate(&toSampled, -shown.left, -shown.top);
    // Second pass: only the shown pixels, blended at the group's alpha back at their device
    // position.
    context.paintSurfaceWithin(sampled_.get(), toSampled, shown,
                               std::get<DisplayList::BeginGroup>(begin.call).alpha);
    return true;
}

GroupSurfaceCache::Kept GroupSurfaceCache::_drawnInPlace(CairoContext& context,
                                                         const DisplayList& list,
                                                         std::size_t beginGroup,
                                                         const CGRect& needed) {
    cairo_t* cairo = context.cairo();
    Kept kept;
    // Starts from the context's matrix, from group coordinates to device pixels.
    cairo_get_matrix(cairo, &kept.toSurface);
    // A clip of another shape cuts the pixels in a way that would not move with the group.
    kept.held = rectangularClip(cairo) ? needed : CGRect{};
    kept.inPlace = true;
    // Drawn into a transparency layer at opacity 1; the group's own alpha comes in when
    // compositing.
    context.beginTransparencyLayer(1);
    list.replayCalls(context, beginGroup + 1, list.ops[beginGroup].groupEnd);
    const auto ended = context.endTransparencyLayerUnpainted();
    if (ended.surface) {
        // Placed by the matrix from now on.
        cairo_surface_set_device_offset(ended.surface.get(), 0, 0);
        // The surface's device offset is folded into the matrix's translation instead.
        kept.toSurface.x0 += ended.offsetX;
        kept.toSurface.y0 += ended.offsetY;
        kept.surface = ended.surface;
    }
    return kept;
}

GroupSurfaceCache::Kept GroupSurfaceCache::_drawnScaled(const DisplayList& list,
                                                        std::size_t beginGroup,
                                                        const CGRect& needed, double scaleX,
                                                        double scaleY,
                                                        SharedCairoSurface reusable) {
    // Pixels of the needed area at the step scale, e.g. x from 10 to 60 at scale 3.36 spans 33.6
    // to 201.6 before enclosing.
    const PixelRect area =
        PixelRect::enclosing({{needed.origin.x * scaleX, needed.origin.y * scaleY},
                              {needed.size.width * scaleX, needed.size.height * scaleY}});
    Kept kept;
    // An empty area or one over the size limit gives no surface.
    if (area.empty() || static_cast<double>(area.area()) > kLargestSurfacePixels) {
        return kept;
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The last frame's pixels of the group, when of the size, are cleared rather than allocated
    // (and faulted in) again.
    const bool fits = reusable && cairo_image_surface_get_width(reusable.get()) == width &&
                      cairo_image_surface_get_height(reusable.get()) == height;
    SharedCairoSurface surface =
        fits ? std::move(reusable)
             : SharedCairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                  cairo_surface_destroy);
    // A failed creation gives a surface in an error state, not null, so its status is checked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return kept;
    }
    // Group coordinates scale by the step, then shift so the area's corner is pixel (0, 0).
    cairo_matrix_init(&kept.toSurface, scaleX, 0, 0, scaleY, -area.left, -area.top);
    {
        CairoPtr cairo(cairo_create(surface.get()));
        if (fits) {
            // CLEAR wipes the last frame's pixels, then OVER restores cairo's default for the
            // replay.
            cairo_set_operator(cairo.get(), CAIRO_OPERATOR_CLEAR);
            cairo_paint(cairo.get());
            cairo_set_operator(cairo.get(), CAIRO_OPERATOR_OVER);
        }
        cairo_set_matrix(cairo.get(), &kept.toSurface);
        CairoContext drawing(cairo.get());
        // A fresh cairo context carries no clip beyond the surface's bounds, so the whole needed
        // area is drawn and can serve any later clip inside it.
        list.replayCalls(drawing, beginGroup + 1, list.ops[beginGroup].groupEnd);
    }
    // Finished before the surface is used as a source.
    cairo_surface_flush(surface.get());
    kept.surface = std::move(surface);
    kept.held = needed;
    return kept;
}

void GroupSurfaceCache::dropUnused() {
    // Unused entries are erased and the rest are reset, so each must be used again before the next
    // call to stay.
    std::erase_if(kept_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [layer, kept] : kept_) {
        kept.used = false;
    }
}
