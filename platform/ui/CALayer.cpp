/*
 * Holds a layer tree and draws it. Each layer keeps owning references to its sublayers and a plain
 * pointer back to its superlayer, and insertion and removal keep the two in step. Animations added
 * under a key run against the model properties. presentation() folds every running animation into
 * the model values, and _renderInSuperlayer draws from that result, nesting sublayers through
 * _render. Scheduled callbacks end animations when their active time runs out, and transitions
 * keep a picture of the previous look, taken from the installed picturer, to cross-fade from.
 */
#include "platform/ui/CALayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIScheduler.h"

// Resize, or a content size with a non-positive side, fills the bounds. Aspect gravities scale the
// size by the smaller ratio (fit) or the larger ratio (fill); other gravities keep the natural
// size. The result is then placed by the edge flags, centred on any axis without one. Example:
// 200x100 content in 100x100 bounds at the origin with ResizeAspect scales by 0.5 to 100x50,
// placed at y 25.
CGRect CALayerContentsRect(CGSize size, const CGRect& bounds, CALayerContentsGravity gravity) {
    using enum CALayerContentsGravity;
    if (gravity == Resize || size.width <= 0 || size.height <= 0) {
        return bounds;
    }
    if (gravity == ResizeAspect || gravity == ResizeAspectFill) {
        const CGFloat sx = bounds.size.width / size.width;
        const CGFloat sy = bounds.size.height / size.height;
        const CGFloat scale = gravity == ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        size = {size.width * scale, size.height * scale};
    }
    const bool left = gravity == Left || gravity == TopLeft || gravity == BottomLeft;
    const bool right = gravity == Right || gravity == TopRight || gravity == BottomRight;
    const bool top = gravity == Top || gravity == TopLeft || gravity == TopRight;
    const bool bottom = gravity == Bottom || gravity == BottomLeft || gravity == BottomRight;
    const CGFloat x = left    ? CGRectGetMinX(bounds)
                      : right ? CGRectGetMaxX(bounds) - size.width
                              : CGRectGetMidX(bounds) - size.width / 2;
    const CGFloat y = top      ? CGRectGetMinY(bounds)
                      : bottom ? CGRectGetMaxY(bounds) - size.height
                               : CGRectGetMidY(bounds) - size.height / 2;
    return {{x, y}, size};
}

namespace {

// Starts empty, and addAnimation tests it before calling it, so no transition captures an old look
// until one is installed.
CALayer::Picturer& picturer() {
    static CALayer::Picturer installed;
    return installed;
}

}  // namespace

void CALayer::setPicturer(Picturer picture) {
    picturer() = std::move(picture);
}

// Sublayers may outlive this layer through other references, so their back pointers are cleared
// rather than left dangling.
CALayer::~CALayer() {
    for (auto& sublayer : sublayers_) {
        sublayer->superlayer_ = nullptr;
    }
}

// The bounds are placed with the anchor at the local origin, passed through the affine transform,
// then moved to the position. Example: identity transform, size 100x40, anchor (0.5, 0.5) and
// position (50, 50) give the frame (0, 30, 100, 40).
CGRect CALayer::frame() const {
    const CGRect local = {{-anchorPoint.x * bounds.size.width, -anchorPoint.y * bounds.size.height},
                          bounds.size};
    return CGRectOffset(CGRectApplyAffineTransform(local, affineTransform()), position.x,
                        position.y);
}

// Sets only size and position and leaves the transform alone, so frame() returns this frame only
// when the transform leaves the rectangle unchanged.
void CALayer::setFrame(const CGRect& frame) {
    bounds.size = frame.size;
    position = {frame.origin.x + anchorPoint.x * frame.size.width,
                frame.origin.y + anchorPoint.y * frame.size.height};
}

namespace {

// Maps layer coordinates into the superlayer's. First the anchor point inside the bounds moves to
// the origin, then the transform's affine part applies, then the result is translated to the
// position.
CGAffineTransform placing(const CGRect& bounds, CGPoint anchorPoint, const CATransform3D& transform,
                          CGPoint position) {
    const CGAffineTransform toAnchor =
        CGAffineTransformMakeTranslation(-bounds.origin.x - anchorPoint.x * bounds.size.width,
                                         -bounds.origin.y - anchorPoint.y * bounds.size.height);
    return CGAffineTransformConcat(
        CGAffineTransformConcat(toAnchor, CATransform3DGetAffineTransform(transform)),
        CGAffineTransformMakeTranslation(position.x, position.y));
}

// Smallest rectangle covering both, taken from their extreme edges.
CGRect enclosing(const CGRect& a, const CGRect& b) {
    const CGFloat left = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    const CGFloat top = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    return {{left, top},
            {std::max(CGRectGetMaxX(a), CGRectGetMaxX(b)) - left,
             std::max(CGRectGetMaxY(a), CGRectGetMaxY(b)) - top}};
}

}  // namespace

CGAffineTransform CALayer::transformToSuperlayer() const {
    return placing(bounds, anchorPoint, transform, position);
}

CGAffineTransform CALayer::Presentation::transformToSuperlayer() const {
    return placing(bounds, anchorPoint, transform, position);
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
    _insertSublayer(layer, [this] { return sublayers_.size(); });
}

void CALayer::insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index) {
    // An index past the end appends.
    _insertSublayer(layer, [this, index] { return std::min(index, sublayers_.size()); });
}

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    _insertSublayer(layer, [this, sibling] {
        const std::size_t index = _indexOfSublayer(sibling);
        // A sibling that is not in the list puts the layer at the bottom.
        return index == sublayers_.size() ? 0 : index;
    });
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    _insertSublayer(layer, [this, sibling] {
        const std::size_t index = _indexOfSublayer(sibling);
        // A sibling that is not in the list puts the layer on top.
        return index == sublayers_.size() ? index : index + 1;
    });
}

void CALayer::removeFromSuperlayer() {
    if (superlayer_) {
        superlayer_->_detachSublayer(*this);
    }
}

// Returns sublayers_.size() when the layer is not a sublayer, and callers test for that.
std::size_t CALayer::_indexOfSublayer(const CALayer* layer) const {
    const auto found = std::find_if(sublayers_.begin(), sublayers_.end(),
                                    [&](const auto& sublayer) { return sublayer.get() == layer; });
    return static_cast<std::size_t>(found - sublayers_.begin());
}

// The index is a callback run only after the layer has left its old superlayer. A layer moved
// within the same parent therefore counts positions without itself.
void CALayer::_insertSublayer(const std::shared_ptr<CALayer>& layer,
                              const std::function<std::size_t()>& index) {
    if (!layer || layer.get() == this) {
        return;
    }
    // Keep the layer alive while it moves: its old superlayer may hold its last reference.
    const auto keep = layer;
    keep->removeFromSuperlayer();
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index()), keep);
    keep->superlayer_ = this;
}

void CALayer::_detachSublayer(const CALayer& layer) {
    const std::size_t index = _indexOfSublayer(&layer);
    if (index == sublayers_.size()) {
        return;
    }
    // Keep the layer alive until its link is cleared: the list may hold its last reference.
    const auto keep = sublayers_[index];
    sublayers_.erase(sublayers_.begin() + static_cast<std::ptrdiff_t>(index));
    keep->superlayer_ = nullptr;
}

// Removes and stops any run already under this key first, which keeps keys unique in animations_.
// It stores what animation->copy() returns, notes the time it was added, and schedules the end
// from beginTime plus the active duration.
void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
    if (!animation) {
        return;
    }
    removeAnimationForKey(key);
    RunningAnimation running{key, animation->copy(), {}, Clock::current().now(), false, {}, {}};
    // The look the transition fades from is the one drawn before the change it brings; a layer
    // in no tree has drawn none, and shows its new look at once.
    if (dynamic_cast<const CATransition*>(animation.get()) && picturer() && superlayer_) {
        running.oldLook = picturer()(*this);
        running.oldLookRect = bounds;
    }
    const double end = running.animation->beginTime + running.animation->activeDuration();
    // An end that is not finite schedules nothing, and the run lasts until it is removed.
    if (std::isfinite(end)) {
        // The callback holds only a weak reference, so a pending timer does not keep the layer
        // alive. Matching on key plus animation pointer keeps an earlier run's timer from ending a
        // later run under the same key.
        std::weak_ptr<CALayer> weakLayer = sharedAs<CALayer>();
        const CAAnimation* identity = running.animation.get();
        running.end = UIScheduler::after(end, "layer animation end", [weakLayer, key, identity] {
            if (const auto layer = weakLayer.lock()) {
                layer->_animationEnded(key, identity);
            }
        });
    }
    animations_.push_back(std::move(running));
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    for (const auto& running : animations_) {
        if (running.key == key) {
            return running.animation;
        }
    }
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& running : animations_) {
        keys.push_back(running.key);
    }
    return keys;
}

// Runs kept after completion stay in the list marked ended and do not count.
bool CALayer::isAnimating() const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [](const auto& running) { return !running.ended; });
}

// Runs apply in the order they were added, each with its own time since it was added. Later runs
// therefore act on earlier runs' results, and ended runs that were kept still apply.
CAAnimationValue CALayer::presentationValue(std::string_view keyPath,
                                            CAAnimationValue model) const {
    const double now = Clock::current().now();
    for (const auto& running : animations_) {
        running.animation->applyTo(keyPath, now - running.addedAt, model);
    }
    return model;
}

namespace {

// A layer being moved across by an animation lands on whole device pixels, as the platform's
// compositor places moving layers: its clips then stay on pixel edges and its pictures are
// copied where they land rather than drawn through a partly covered pixel at every edge.
CATransform3D snappedMove(const CATransform3D& presented, const CATransform3D& model) {
    // Only a pure translation qualifies: unit diagonal, no shear, and affine.
    const bool onlyMoves = presented.m11 == 1 && presented.m12 == 0 && presented.m21 == 0 &&
                           presented.m22 == 1 && CATransform3DIsAffine(presented);
    // A transform equal to the model is not being animated and stays exact. Example of a snap: at
    // screen scale 2, tx 10.3 becomes round(20.6) / 2 = 10.5.
    if (presented == model || !onlyMoves) {
        return presented;
    }
    const CGFloat scale = UIScreen::mainScreen()->scale();
    CATransform3D snapped = presented;
    snapped.m41 = std::round(presented.m41 * scale) / scale;
    snapped.m42 = std::round(presented.m42 * scale) / scale;
    return snapped;
}

}  // namespace

CALayer::Presentation CALayer::presentation() const {
    return {presentationValue("bounds", bounds),
            presentationValue("position", position),
            presentationValue("anchorPoint", anchorPoint),
            snappedMove(presentationValue("transform", transform), transform),
            static_cast<float>(presentationValue("opacity", CGFloat{opacity})),
            presentationValue("backgroundColor", backgroundColor),
            presentationValue("cornerRadius", cornerRadius),
            presentationValue("borderWidth", borderWidth),
            presentationValue("borderColor", borderColor)};
}

// Picks the first unended run with a captured picture. Applying the animation to kCATransition
// starting from 1 yields how much of the new look shows; below 1 the fade is still under way.
std::optional<CALayer::FadingLook> CALayer::_fadingLook() const {
    const double now = Clock::current().now();
    for (const auto& running : animations_) {
        if (!running.oldLook || running.ended) {
            continue;
        }
        CAAnimationValue share = CGFloat{1};
        running.animation->applyTo(kCATransition, now - running.addedAt, share);
        const CGFloat newShare = std::get<CGFloat>(share);
        if (newShare < 1) {
            return FadingLook{running.oldLook.get(), running.oldLookRect, newShare};
        }
    }
    return std::nullopt;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    const auto found = std::find_if(animations_.begin(), animations_.end(),
                                    [&](const auto& running) { return running.key == key; });
    if (found == animations_.end()) {
        return;
    }
    // Moved out and erased before _stop, so the list no longer holds the run when it is stopped.
    RunningAnimation running = std::move(*found);
    animations_.erase(found);
    _stop(running);
}

void CALayer::removeAllAnimations() {
    std::vector<RunningAnimation> removed;
    // Swapping empties animations_ before any run is stopped.
    removed.swap(animations_);
    for (auto& running : removed) {
        _stop(running);
    }
}

// Ended runs have already reported. Any other run cancels its end timer, and its didStop(false) is
// scheduled for a later turn rather than called during the removal.
void CALayer::_stop(RunningAnimation& running) {
    if (running.ended) {
        return;
    }
    running.end.cancel();
    if (auto didStop = running.animation->didStop) {
        UIScheduler::after(0, "layer animation stopped", [didStop] { didStop(false); }).detach();
    }
}

// Matching the animation pointer ignores an end from a run since replaced under the same key.
void CALayer::_animationEnded(const std::string& key, const CAAnimation* animation) {
    const auto found = std::find_if(animations_.begin(), animations_.end(), [&](const auto& r) {
        return r.key == key && r.animation.get() == animation;
    });
    if (found == animations_.end()) {
        return;
    }
    // Held as a shared_ptr because erasing may drop the last reference to the animation whose
    // didStop is called next.
    const auto ended = found->animation;
    if (ended->removedOnCompletion) {
        animations_.erase(found);
    } else {
        // Kept runs stay in the list, still apply in presentationValue, and release their timer
        // handle.
        found->ended = true;
        found->end = {};
    }
    if (ended->didStop) {
        ended->didStop(true);
    }
}

void CALayer::renderInContext(CGContext& context) {
    _render(context, presentation());
}

// Draws in the layer's own coordinates. The background comes first; then, inside the optional
// mask, the contents image, the layer's own drawing and the sublayers; the border comes last,
// after the mask is lifted, so masking never cuts it.
void CALayer::_render(CGContext& context, const Presentation& presented) {
    const CGRect rect = presented.bounds;
    const CGFloat cornerRadius = presented.cornerRadius;
    const CGFloat borderWidth = presented.borderWidth;
    if (const auto& fill = presented.backgroundColor; fill && fill->alpha() > 0) {
        if (cornerRadius > 0) {
            context.fillPath(CGPath::roundedRect(rect, cornerRadius), *fill,
                             CGPathFillRule::Winding);
        } else {
            context.fillRect(rect, *fill);
        }
    }
    context.saveGState();
    if (masksToBounds) {
        if (cornerRadius > 0) {
            context.clipToPath(CGPath::roundedRect(rect, cornerRadius), CGPathFillRule::Winding);
        } else {
            context.clipToRect(rect);
        }
    }
    if (contents) {
        context.drawImage(*contents, CALayerContentsRect(contents->size(), rect, contentsGravity));
    }
    drawInContext(context);
    // Iterates over a copy, so drawing code that adds or removes sublayers cannot disturb the
    // loop.
    for (const auto& sublayer : std::vector(sublayers_)) {
        sublayer->_renderInSuperlayer(context);
    }
    context.restoreGState();
    if (const auto& edge = presented.borderColor; borderWidth > 0 && edge && edge->alpha() > 0) {
        // The border lies inside the bounds.
        const CGRect inner = CGRectInset(rect, borderWidth / 2, borderWidth / 2);
        CGStrokeStyle style;
        style.lineWidth = borderWidth;
        context.strokePath(
            CGPath::roundedRect(inner, std::max(0.0, cornerRadius - borderWidth / 2)), *edge,
            style);
    }
}

// The area drawn, in presented-bounds coordinates. When masked it is the bounds alone; otherwise
// it is the union of the bounds, contentExtent and each visible sublayer's own extent mapped into
// this layer, found recursively.
CGRect CALayer::_drawnExtent(const CGRect& presentedBounds) const {
    if (masksToBounds) {
        return presentedBounds;
    }
    CGRect extent = enclosing(presentedBounds, contentExtent(presentedBounds));
    for (const auto& sublayer : sublayers_) {
        if (sublayer->hidden) {
            continue;
        }
        const Presentation presented = sublayer->presentation();
        extent =
            enclosing(extent, CGRectApplyAffineTransform(sublayer->_drawnExtent(presented.bounds),
                                                         presented.transformToSuperlayer()));
    }
    return extent;
}

void CALayer::drawInContext(CGContext& context) {
    if (delegate) {
        delegate->drawLayerInContext(*this, context);
    }
}

void CALayer::_renderInSuperlayer(CGContext& context) {
    // A hidden or fully transparent layer skips its sublayers too.
    if (hidden) {
        return;
    }
    const Presentation presented = presentation();
    if (presented.opacity <= 0) {
        return;
    }
    const auto fading = _fadingLook();
    context.beginLayer(*this);
    context.saveGState();
    context.concatCTM(presented.transformToSuperlayer());
    if (fading) {
        // The old look stays whole under the new one fading in over it: where both are opaque
        // that is the cross-fade, and nothing behind the layer shows through half-way.
        context.saveGState();
        context.setAlpha(presented.opacity);
        context.drawImage(*fading->picture, fading->rect);
        context.restoreGState();
    }
    // The new look fades in by the transition's share. For example, opacity 0.8 with a share of
    // 0.25 draws the new look at 0.2 over the old picture at 0.8.
    const float opacity =
        fading ? presented.opacity * static_cast<float>(fading->newShare) : presented.opacity;
    // A translucent layer with sublayers is drawn as one group so that its parts do not show
    // through each other; a single layer just draws at its opacity.
    const bool group = opacity < 1 && !sublayers_.empty();
    if (group) {
        // The group's surface covers only what the layer draws, not the whole picture.
        context.clipToRect(_drawnExtent(presented.bounds));
        context.beginTransparencyLayer(opacity);
    } else if (opacity < 1) {
        context.setAlpha(opacity);
    }
    _render(context, presented);
    if (group) {
        context.endTransparencyLayer();
    }
    context.restoreGState();
    context.endLayer();
}
