/*
 * Records each drawing call as an op in a display list without drawing anything. Alongside, it
 * tracks the state a bitmap context would have: transform, alpha, clip, and a key hashing
 * everything that state depends on. Layers bracket ops: beginLayer opens an entry whose placement
 * hashes the key, transform, alpha and its place in the layer tree, and endLayer closes it and
 * folds its tree box into its parent's. Painting calls go through _paint or _record, which clip
 * the call's device bounds to the current clip, note the pixels it surely covers with opaque
 * paint, and grow the owning layer's boxes. Ending a transparency group patches its BeginGroup op
 * with where the group ends and its whole-pixel clip.
 */
#include "platform/ui/render/DisplayListRecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/ui/CALayer.h"
#include "platform/ui/render/CairoContext.h"
#include "platform/ui/render/OpaqueBitmapCache.h"
#include "platform/ui/render/TextLayoutCache.h"

namespace {

// Scrambles the bits of a value with an addition, xor-shifts and multiplications by odd constants;
// each step can be undone, so distinct inputs give distinct outputs.
std::uint64_t spread(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// Folds a value into a running key; the value is scrambled before the xor and the result after it,
// so the order in which values are chained matters.
std::uint64_t mixed(std::uint64_t key, std::uint64_t value) {
    return spread(key ^ spread(value));
}

std::uint64_t mixed(std::uint64_t key, CGFloat value) {
    return mixed(key, std::bit_cast<std::uint64_t>(value));
}

// Folds all six entries, translation included, one after another into the key.
std::uint64_t mixed(std::uint64_t key, const CGAffineTransform& t) {
    for (const CGFloat value : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        key = mixed(key, value);
    }
    return key;
}

// Disjoint rectangles give a zero-sized result at the larger origins, e.g. x spans 0..10 and
// 20..30 give left 20 and width 0.
CGRect intersected(const CGRect& a, const CGRect& b) {
    const CGFloat left = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    const CGFloat top = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    const CGFloat right = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    const CGFloat bottom = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return {{left, top}, {std::max<CGFloat>(0, right - left), std::max<CGFloat>(0, bottom - top)}};
}

// How far glyphs may reach past the lines they are laid out in: about a line, plus any shadow.
CGFloat textOverhang(const NSAttributedString& text) {
    // A run with no font is taken to reach this many points.
    constexpr CGFloat kUnsetFontSize = 24;
    CGFloat overhang = 0;
    for (const auto& run : text.runs()) {
        CGFloat reach = run.attributes.font ? run.attributes.font->pointSize() : kUnsetFontSize;
        if (const auto& shadow = run.attributes.shadow) {
            // Shadow reach is both offsets plus three blur radii, e.g. offset (2, -4) with blur 3
            // adds 2 + 4 + 9 = 15 points to the run's font size.
            reach += std::abs(shadow->shadowOffset.width) + std::abs(shadow->shadowOffset.height) +
                     3 * shadow->shadowBlurRadius;
        }
        // The farthest-reaching run decides; text with no runs gives 0.
        overhang = std::max(overhang, reach);
    }
    return overhang;
}

// Seeds mixed into state keys and layer orders so different kinds of entry start from different
// values.
enum class Marker : std::uint64_t { Clip = 1, Group, Window, Layer };

}  // namespace

DisplayListRecorder::DisplayListRecorder(int pixelWidth, int pixelHeight, CGFloat scale) {
    list_.bounds = {0, 0, pixelWidth, pixelHeight};
    // The starting state matches a fresh bitmap context: a scale from points to pixels, and a clip
    // of the whole picture kept both as whole pixels and exactly.
    state_.transform = CGAffineTransformMakeScale(scale, scale);
    state_.clip = list_.bounds;
    state_.exactClip = {{0, 0}, {CGFloat(pixelWidth), CGFloat(pixelHeight)}};
}

void DisplayListRecorder::beginLayer(const CALayer& layer) {
    std::uint64_t order = 0;
    // A top-level layer is ordered by how many top-level layers came before it in this recording,
    // a nested one by its parent's order and its index among the parent's children, so the same
    // tree position gives the same order in each recording.
    if (openLayers_.empty()) {
        order = mixed(static_cast<std::uint64_t>(Marker::Window), std::uint64_t{windows_++});
    } else {
        OpenLayer& parent = openLayers_.back();
        order = mixed(parent.order, std::uint64_t{parent.children++});
    }
    DisplayList::Layer entry;
    entry.layer = &layer;
    // A weak reference lets users of the list tell whether this layer still exists instead of
    // relying on the raw pointer alone.
    entry.alive = layer.weak_from_this();
    // Ops from here up to `end`, set by endLayer, include those of nested layers.
    entry.begin = list_.ops.size();
    // Placement combines the clip and group key, the full transform, the alpha and the tree order,
    // so a layer reached the same way in two recordings gets the same value.
    entry.placement = mixed(mixed(mixed(state_.key, state_.transform), state_.alpha), order);
    // The layer is held by index because list_.layers grows and may reallocate.
    openLayers_.push_back({list_.layers.size(), order});
    list_.layers.push_back(std::move(entry));
}

void DisplayListRecorder::endLayer() {
    // An end with no open layer is ignored.
    if (openLayers_.empty()) {
        return;
    }
    DisplayList::Layer& ended = list_.layers[openLayers_.back().index];
    openLayers_.pop_back();
    ended.end = list_.ops.size();
    // layersEnd marks where this layer's descendants stop in list_.layers.
    ended.layersEnd = list_.layers.size();
    if (!openLayers_.empty()) {
        DisplayList::Layer& parent = list_.layers[openLayers_.back().index];
        // Only the tree box reaches the parent; its ownBox counts just the ops it owns directly.
        parent.treeBox = parent.treeBox.united(ended.treeBox);
    }
}

void DisplayListRecorder::saveGState() {
    saved_.push_back(state_);
    // Save and Restore are recorded as well so replay restores the same state; a restore with
    // nothing saved keeps the current state but is still recorded.
    _record(DisplayList::Save{});
}

void DisplayListRecorder::restoreGState() {
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
    _record(DisplayList::Restore{});
}

void DisplayListRecorder::concatCTM(const CGAffineTransform& transform) {
    // The new transform is applied to coordinates before the current one, as CGContextConcatCTM
    // does.
    state_.transform = CGAffineTransformConcat(transform, state_.transform);
    _record(DisplayList::Concat{transform});
}

void DisplayListRecorder::setAlpha(CGFloat alpha) {
    // The tracked alpha is clamped, e.g. 1.5 counts as 1 for the opacity tests.
    state_.alpha = std::clamp<CGFloat>(alpha, 0, 1);
    _record(DisplayList::SetAlpha{alpha});
}

void DisplayListRecorder::beginTransparencyLayer(CGFloat alpha) {
    // The state before the group is pushed so endTransparencyLayer can bring it back.
    groups_.push_back(state_);
    // The key gains the group marker, the group's alpha and the alpha outside it, so the same ops
    // inside a group hash differently from outside it or under another opacity.
    state_.key = mixed(mixed(mixed(state_.key, static_cast<std::uint64_t>(Marker::Group)), alpha),
                       state_.alpha);
    // Drawing inside the group starts at full alpha; the outer alpha applies when the group is
    // composited.
    state_.alpha = 1;
    // Index the BeginGroup op is about to take, so the end can patch it.
    groupBegins_.push_back(list_.ops.size());
    _record(DisplayList::BeginGroup{alpha});
}

void DisplayListRecorder::endTransparencyLayer() {
    if (groups_.empty()) {
        _record(DisplayList::EndGroup{});
        return;
    }
    // The group is composited over everything its clip let through, and the state it began
    // with comes back.
    const State began = groups_.back();
    groups_.pop_back();
    // groupEnd is back-patched with the index the EndGroup op is about to take.
    DisplayList::Op& begin = list_.ops[groupBegins_.back()];
    begin.groupEnd = list_.ops.size();
    // A whole-pixel clip is kept only when the clip at the group's start was an upright rectangle
    // and the transform is upright now.
    if (began.rectangularClip && state_.transform.b == 0 && state_.transform.c == 0) {
        begin.groupClip = PixelRect::enclosing(began.exactClip);
    }
    groupBegins_.pop_back();
    state_ = began;
    // EndGroup's box is the clip at the group's start, since compositing the group may touch any
    // pixel of it.
    _record(DisplayList::EndGroup{}, began.clip);
}

void DisplayListRecorder::clipToRect(const CGRect& rect) {
    // The pixel clip shrinks to the pixels enclosing the rect's device bounds; the exact clip
    // stays exact only under an upright transform, otherwise the clip stays non-rectangular until
    // a restore brings back an earlier state.
    const CGRect device = _toDevice(rect);
    state_.clip = state_.clip.intersection(PixelRect::enclosing(device));
    if (_upright() && state_.rectangularClip) {
        state_.exactClip = intersected(state_.exactClip, device);
    } else {
        state_.rectangularClip = false;
    }
    // The marker and the rect, under the current transform, enter the key so ops after a different
    // clip get a different key.
    _mix(static_cast<std::uint64_t>(Marker::Clip));
    _mix(rect);
    _record(DisplayList::ClipRect{rect});
}

void DisplayListRecorder::clipToPath(const CGPath& path, CGPathFillRule rule) {
    // Only the path's bounding box narrows the pixel clip, so the clip is a bound rather than the
    // shape, and it is never rectangular afterwards.
    state_.clip = state_.clip.intersection(PixelRect::enclosing(_toDevice(path.boundingBox())));
    state_.rectangularClip = false;
    // Path clips are seeded apart from rectangle clips and by fill rule, then the transform and
    // each element's type and points enter the key.
    _mix(static_cast<std::uint64_t>(Marker::Clip) + 1 + static_cast<std::uint64_t>(rule));
    state_.key = mixed(state_.key, state_.transform);
    for (const auto& element : path.elements()) {
        _mix(static_cast<std::uint64_t>(element.type));
        for (const CGPoint& point : element.points) {
            _mix(std::bit_cast<std::uint64_t>(point.x));
            _mix(std::bit_cast<std::uint64_t>(point.y));
        }
    }
    _record(DisplayList::ClipPath{path, rule});
}

void DisplayListRecorder::fillRect(const CGRect& rect, const UIColor& color) {
    // A rect fill counts as opaque only with a color alpha of at least 1; path fills and strokes
    // never do, since their shape is not their box.
    _paint(DisplayList::FillRect{rect, color.CGColor()}, rect, 0, color.alpha() >= 1);
}

void DisplayListRecorder::fillPath(const CGPath& path, const UIColor& color, CGPathFillRule rule) {
    _paint(DisplayList::FillPath{path, color.CGColor(), rule}, path.boundingBox(), 0, false);
}

void DisplayListRecorder::strokePath(const CGPath& path, const UIColor& color,
                                     const CGStrokeStyle& style) {
    // The stroke's reach pads the path's box so a stroke along its edge counts the pixels it
    // spills over.
    _paint(DisplayList::StrokePath{path, color.CGColor(), style}, path.boundingBox(), style.reach(),
           false);
}

void DisplayListRecorder::drawLinearGradient(const CGGradient& gradient, CGPoint start,
                                             CGPoint end) {
    // A gradient may fill everything the clip lets through, so its box is the whole current clip
    // and it never counts as covering.
    _record(DisplayList::LinearGradient{gradient, start, end}, state_.clip);
}

void DisplayListRecorder::drawImage(const UIImage& image, const CGRect& rect) {
    DisplayList::Image call{&image,
                            image.bitmap(),
                            image.filePath(),
                            image.scale(),
                            image.pixelWidth(),
                            image.pixelHeight(),
                            image.capInsets(),
                            image.resizingMode(),
                            rect};
    // An opaque picture copied to whole pixels hides what it is drawn over.
    const auto placed = image.capInsets() == UIEdgeInsetsZero
                            ? CairoContext::resampledPixels(state_.transform, rect)
                            : std::nullopt;
    PixelRect covered;
    // Coverage needs an image without cap insets placed on whole pixels, a state that keeps opaque
    // paint opaque, and an opaque bitmap; it is limited to pixels wholly inside the exact clip.
    if (placed && _coversWhatItPaints() && OpaqueBitmapCache::shared().isOpaque(image.bitmap())) {
        covered = placed->intersection(PixelRect::inside(state_.exactClip));
    }
    // Images are not padded: margin 0.
    _record(std::move(call), _touched(rect, 0), covered);
}

void DisplayListRecorder::drawAttributedString(const NSAttributedString& text, const CGRect& rect,
                                               const TextLayoutOptions& options) {
    // Text unwrapped, or a line taller than the rectangle, goes past it.
    const CGSize laidOut =
        TextLayoutCache::shared().measuredLayout(text, rect.size, options)->size();
    // E.g. a 100x20 rect whose text lays out 100x34 is boxed as 100x34 from the same origin.
    const CGRect box = {
        rect.origin,
        {std::max(rect.size.width, laidOut.width), std::max(rect.size.height, laidOut.height)}};
    // Padded by the overhang; text never counts as opaque.
    _paint(DisplayList::Text{text, rect, options}, box, textOverhang(text), false);
}

DisplayList DisplayListRecorder::finish() {
    // Open layers are closed so each gets its end, layersEnd, and its parent's tree box.
    while (!openLayers_.empty()) {
        endLayer();
    }
    return std::move(list_);
}

void DisplayListRecorder::_paint(DisplayList::Call call, const CGRect& box, CGFloat margin,
                                 bool opaque) {
    PixelRect covered;
    if (opaque && _coversWhatItPaints()) {
        // Covered pixels lie wholly within the box and exact clip, while touched pixels enclose
        // the box, so a partly painted edge pixel counts as touched but not covered.
        covered = PixelRect::inside(intersected(_toDevice(box), state_.exactClip));
    }
    _record(std::move(call), _touched(box, margin), covered);
}

PixelRect DisplayListRecorder::_touched(const CGRect& box, CGFloat margin) const {
    // A negative inset grows the box by the margin on every side before it is taken to device
    // space.
    return PixelRect::enclosing(_toDevice(CGRectInset(box, -margin, -margin)))
        .intersection(state_.clip);
}

bool DisplayListRecorder::_coversWhatItPaints() const {
    return state_.alpha >= 1 && groups_.empty() && state_.rectangularClip && _upright();
}

void DisplayListRecorder::_record(DisplayList::Call call, PixelRect box, PixelRect opaque) {
    // -1 marks ops recorded outside every layer.
    const int owner = openLayers_.empty() ? -1 : static_cast<int>(openLayers_.back().index);
    // Every empty box is stored as the default PixelRect, so all empty boxes are alike.
    if (box.empty()) {
        box = {};
    }
    if (owner >= 0) {
        DisplayList::Layer& layer = list_.layers[static_cast<std::size_t>(owner)];
        layer.ownBox = layer.ownBox.united(box);
        layer.treeBox = layer.treeBox.united(box);
        // A layer is marked grouped when it directly owns a BeginGroup op.
        layer.grouped = layer.grouped || std::holds_alternative<DisplayList::BeginGroup>(call);
    }
    list_.ops.push_back(
        {std::move(call), owner, box, opaque.empty() ? PixelRect{} : opaque, 0, PixelRect{}});
}

void DisplayListRecorder::_mix(std::uint64_t value) {
    state_.key = mixed(state_.key, value);
}

void DisplayListRecorder::_mix(const CGRect& rect) {
    // A rect clip enters the key together with the transform it was set under.
    state_.key = mixed(state_.key, state_.transform);
    for (const CGFloat value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}) {
        state_.key = mixed(state_.key, value);
    }
}

// The bounding box of the transformed corners, so a rotated rect gives a larger axis-aligned box.
CGRect DisplayListRecorder::_toDevice(const CGRect& rect) const {
    return CGRectApplyAffineTransform(rect, state_.transform);
}

bool DisplayListRecorder::_upright() const {
    // Only b and c are tested: scales and flips keep rectangles axis-aligned, while rotations and
    // shears do not.
    return state_.transform.b == 0 && state_.transform.c == 0;
}
