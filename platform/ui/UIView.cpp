/*
 * Implements the view tree on top of the layer tree. Every geometry setter funnels into
 * _setGeometry, which records each change for animation and, when the size changes, marks layout
 * and resizes autoresizing subviews at once. Inserting, moving and removing subviews go through
 * _insertSubview and removeFromSuperview. These send the superview and window notifications in
 * will-then-did order around the change to the subview list and the layer list. Layout runs
 * top-down from layoutIfNeeded through _layoutBelow. Coordinate conversion and hit-testing both
 * work from each layer's transformToSuperlayer.
 */
#include "platform/ui/UIView.h"

#include <algorithm>

#include "platform/foundation/MainThread.h"
#include "platform/ui/ConstraintLayout.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

CALayerContentsGravity gravityOf(UIViewContentMode mode) {
    using enum UIViewContentMode;
    switch (mode) {
        case ScaleAspectFit:
            return CALayerContentsGravity::ResizeAspect;
        case ScaleAspectFill:
            return CALayerContentsGravity::ResizeAspectFill;
        case Center:
            return CALayerContentsGravity::Center;
        case Top:
            return CALayerContentsGravity::Top;
        case Bottom:
            return CALayerContentsGravity::Bottom;
        case Left:
            return CALayerContentsGravity::Left;
        case Right:
            return CALayerContentsGravity::Right;
        case TopLeft:
            return CALayerContentsGravity::TopLeft;
        case TopRight:
            return CALayerContentsGravity::TopRight;
        case BottomLeft:
            return CALayerContentsGravity::BottomLeft;
        case BottomRight:
            return CALayerContentsGravity::BottomRight;
        case ScaleToFill:
        // ScaleToFill and Redraw fall out of the switch to the stretching gravity below.
        case Redraw:
            break;
    }
    return CALayerContentsGravity::Resize;
}

// Grows the flexible parts of one axis (margin before, size, margin after) by their share of
// `delta`, in proportion to their sizes (evenly when they are all empty).
void resizeAxis(CGFloat& origin, CGFloat& size, CGFloat oldSpan, CGFloat delta, bool flexibleBefore,
                bool flexibleSize, bool flexibleAfter) {
    const CGFloat before = origin;
    // The margin after is what remains of the old span; it is never written, so it absorbs
    // whatever share is not given to the origin or size.
    const CGFloat after = oldSpan - origin - size;
    const CGFloat total =
        (flexibleBefore ? before : 0) + (flexibleSize ? size : 0) + (flexibleAfter ? after : 0);
    const int count = int(flexibleBefore) + int(flexibleSize) + int(flexibleAfter);
    if (count == 0) {
        return;
    }
    const auto share = [&](CGFloat part) {
        // Example: span 100, origin 10, size 50 (after 40), delta 20, with the margin before and
        // the size flexible: total 60, so the origin grows by 20*10/60 ≈ 3.33 and the size by
        // 20*50/60 ≈ 16.67, and the margin after stays 40.
        return total > 0 ? delta * part / total : delta / count;
    };
    if (flexibleBefore) {
        origin += share(before);
    }
    if (flexibleSize) {
        size += share(size);
    }
}

}  // namespace

CGRect UIViewContentRect(CGSize size, const CGRect& bounds, UIViewContentMode mode) {
    return CALayerContentsRect(size, bounds, gravityOf(mode));
}

UIView::UIView(const CGRect& frame) : UIView(frame, CALayer::layer()) {}

UIView::UIView(const CGRect& frame, std::shared_ptr<CALayer> layer) : layer_(std::move(layer)) {
    // The layer calls back into drawLayerInContext through this link; the destructor clears it
    // because the shared layer can outlive the view.
    layer_->delegate = this;
    layer_->setFrame(frame);
}

UIView::~UIView() {
    layer_->delegate = nullptr;
    // Back-pointers into this view are cleared so subviews, recognizers and constraints do not
    // point at a destroyed view.
    for (const auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
    for (const auto& recognizer : gestureRecognizers_) {
        recognizer->_setView(nullptr);
    }
    for (const auto& constraint : constraints_) {
        constraint->_setOwningView(nullptr);
    }
}

void UIView::setFrame(const CGRect& frame) {
    LUMORA_ASSERT_MAIN_THREAD();
    // The frame's rectangle relative to the anchor point. Example: anchor (0.5, 0.5) and frame
    // {10, 20, 100, 50} give a local origin of (-50, -25) and so a position of (60, 45).
    const CGRect local = {
        {-layer_->anchorPoint.x * frame.size.width, -layer_->anchorPoint.y * frame.size.height},
        frame.size};
    // With a transform, the frame's centre places the view and its size is the untransformed one.
    const CGPoint position =
        CGAffineTransformIsIdentity(transform())
            ? CGPoint{frame.origin.x - local.origin.x, frame.origin.y - local.origin.y}
            : CGPoint{CGRectGetMidX(frame), CGRectGetMidY(frame)};
    // The bounds origin (scroll offset) is kept; only its size comes from the frame.
    _setGeometry({layer_->bounds.origin, frame.size}, position);
}

void UIView::setBounds(const CGRect& bounds) {
    LUMORA_ASSERT_MAIN_THREAD();
    // The position stays, so the view grows or shrinks about its anchor point.
    _setGeometry(bounds, layer_->position);
}

void UIView::setCenter(CGPoint center) {
    _setGeometry(layer_->bounds, center);
}

void UIView::_setGeometry(const CGRect& bounds, CGPoint position) {
    const CGRect oldBounds = layer_->bounds;
    const CGPoint oldPosition = layer_->position;
    // An unchanged geometry records no animation and marks no layout.
    if (bounds == oldBounds && position == oldPosition) {
        return;
    }
    layer_->bounds = bounds;
    layer_->position = position;
    if (position != oldPosition) {
        UIViewAnimation::noteChange(*this, *layer_, "position", oldPosition, position);
    }
    if (bounds != oldBounds) {
        UIViewAnimation::noteChange(*this, *layer_, "bounds", oldBounds, bounds);
    }
    // Only a change of size relays out; moving the bounds origin (scrolling) or the position does
    // not touch the subviews.
    if (bounds.size != oldBounds.size) {
        setNeedsLayout();
        _resizeSubviews(oldBounds.size);
    }
}

void UIView::_resizeSubviews(CGSize oldSize) {
    if (!autoresizesSubviews) {
        return;
    }
    const CGSize newSize = bounds().size;
    // The loop runs over a copy, so it is unaffected if the list changes while subviews are
    // resized.
    for (const auto& subview : std::vector(subviews_)) {
        const unsigned mask = subview->autoresizingMask;
        // Subviews with no mask keep their frames as they are.
        if (mask == UIViewAutoresizingNone) {
            continue;
        }
        CGRect frame = subview->frame();
        // The old size is passed as the span so that each margin after is measured against the
        // size the subview was placed in.
        resizeAxis(frame.origin.x, frame.size.width, oldSize.width, newSize.width - oldSize.width,
                   mask & UIViewAutoresizingFlexibleLeftMargin,
                   mask & UIViewAutoresizingFlexibleWidth,
                   mask & UIViewAutoresizingFlexibleRightMargin);
        resizeAxis(frame.origin.y, frame.size.height, oldSize.height,
                   newSize.height - oldSize.height, mask & UIViewAutoresizingFlexibleTopMargin,
                   mask & UIViewAutoresizingFlexibleHeight,
                   mask & UIViewAutoresizingFlexibleBottomMargin);
        subview->setFrame(frame);
    }
}

void UIView::setTransform(const CGAffineTransform& transform) {
    const CATransform3D old = layer_->transform;
    layer_->setAffineTransform(transform);
    if (layer_->transform != old) {
        UIViewAnimation::noteChange(*this, *layer_, "transform", old, layer_->transform);
    }
}

void UIView::setAlpha(CGFloat alpha) {
    const float old = layer_->opacity;
    // Out-of-range values are clamped, e.g. 1.5 becomes 1. The comparison is made after the float
    // conversion.
    layer_->opacity = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    if (layer_->opacity != old) {
        UIViewAnimation::noteChange(*this, *layer_, "opacity", CGFloat(old),
                                    CGFloat(layer_->opacity));
    }
}

void UIView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    const CGColorRef old = layer_->backgroundColor;
    backgroundColor_ = std::move(color);
    layer_->backgroundColor = backgroundColor_;
    // A new but equal colour object records no change, and neither does the same pointer.
    const bool same = old == layer_->backgroundColor ||
                      (old && backgroundColor_ && old->isEqual(*backgroundColor_));
    if (!same) {
        UIViewAnimation::noteChange(*this, *layer_, "backgroundColor", old,
                                    layer_->backgroundColor);
    }
}

std::shared_ptr<UIColor> UIView::tintColor() const {
    for (const UIView* view = this; view; view = view->superview_) {
        if (view->tintColor_) {
            return view->tintColor_;
        }
    }
    // Created once and shared by every view with no tint in its chain.
    static const auto systemBlue = UIColor::colorWithRed(0, 122 / 255.0, 1, 1);
    return systemBlue;
}

std::shared_ptr<UIWindow> UIView::window() const {
    const UIView* root = this;
    while (root->superview_) {
        root = root->superview_;
    }
    // Yields null when the root is not a UIWindow or is not held by a shared_ptr.
    return std::dynamic_pointer_cast<UIWindow>(const_cast<UIView*>(root)->weak_from_this().lock());
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    // Each index function runs inside _insertSubview after `view` has left its old superview, so
    // re-inserting within the same superview counts positions without it.
    _insertSubview(view, [this] { return subviews_.size(); });
}

void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
    _insertSubview(view, [this, index] { return std::min(index, subviews_.size()); });
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    _insertSubview(view, [this, sibling] {
        const std::size_t index = _indexOfSubview(sibling);
        // A sibling that is not found sends the view to the back.
        return index == subviews_.size() ? 0 : index;
    });
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    _insertSubview(view, [this, sibling] {
        const std::size_t index = _indexOfSubview(sibling);
        // A sibling that is not found puts the view in front.
        return index == subviews_.size() ? index : index + 1;
    });
}

void UIView::bringSubviewToFront(const UIView* view) {
    const std::size_t index = _indexOfSubview(view);
    if (index == subviews_.size()) {
        return;
    }
    auto subview = subviews_[index];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(index));
    subviews_.push_back(subview);
    // The layer is re-added so that the layer order follows the subview order.
    layer_->addSublayer(subview->layer_);
}

void UIView::sendSubviewToBack(const UIView* view) {
    const std::size_t index = _indexOfSubview(view);
    if (index == subviews_.size()) {
        return;
    }
    auto subview = subviews_[index];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(index));
    subviews_.insert(subviews_.begin(), subview);
    layer_->insertSublayerAtIndex(subview->layer_, 0);
}

std::size_t UIView::_indexOfSubview(const UIView* view) const {
    const auto found = std::find_if(subviews_.begin(), subviews_.end(),
                                    [&](const auto& subview) { return subview.get() == view; });
    // A view that is not found gives subviews_.size(), which callers treat as the not-found
    // sentinel.
    return static_cast<std::size_t>(found - subviews_.begin());
}

namespace {

void notifyWindowMove(UIView& view, UIWindow* newWindow, bool did) {
    UIViewController* controller = view._viewController();
    if (did) {
        view.didMoveToWindow();
        if (controller) {
            controller->_viewDidMoveToWindow(newWindow);
        }
    } else {
        view.willMoveToWindow(newWindow);
        if (controller) {
            controller->_viewWillMoveToWindow(newWindow);
        }
    }
    // Notification goes depth first, each view before its controller and before its subviews. The
    // loop runs over a copy because a notification may change the list.
    for (const auto& subview : std::vector(view.subviews())) {
        notifyWindowMove(*subview, newWindow, did);
    }
}

}  // namespace

void UIView::_insertSubview(const std::shared_ptr<UIView>& view,
                            const std::function<std::size_t()>& index) {
    LUMORA_ASSERT_MAIN_THREAD();
    // Refuses null, this view itself, and any ancestor of this view, since inserting an ancestor
    // would make a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get())) {
        return;
    }
    // The local copy holds the view alive while it is detached from its old superview.
    const auto keep = view;
    // Both windows are read before any change so that the will and did window notifications see
    // the same pair.
    const auto oldWindow = keep->window();
    const auto newWindow = window();
    // Reordering within the same superview skips the superview notifications but still takes the
    // view out of the list and puts it back.
    const bool sameSuperview = keep->superview_ == this;
    if (!sameSuperview) {
        keep->willMoveToSuperview(this);
    }
    if (oldWindow != newWindow) {
        notifyWindowMove(*keep, newWindow.get(), false);
    }
    if (UIView* old = keep->superview_) {
        if (!sameSuperview) {
            old->willRemoveSubview(keep.get());
        }
        old->subviews_.erase(old->subviews_.begin() +
                             static_cast<std::ptrdiff_t>(old->_indexOfSubview(keep.get())));
    }
    // The index is computed only now, after the removal above.
    const std::size_t at = index();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(at), keep);
    keep->superview_ = this;
    // The layer goes below the layer of the subview that now follows it, so that layers added
    // straight to this view's layer keep their place.
    if (at + 1 < subviews_.size()) {
        layer_->insertSublayerBelow(keep->layer_, subviews_[at + 1]->layer_.get());
    } else {
        layer_->addSublayer(keep->layer_);
    }
    if (!sameSuperview) {
        didAddSubview(keep.get());
        keep->didMoveToSuperview();
    }
    if (oldWindow != newWindow) {
        // The notification order is willMoveToSuperview, willMoveToWindow, willRemoveSubview, the
        // move itself, didAddSubview, didMoveToSuperview, didMoveToWindow.
        notifyWindowMove(*keep, newWindow.get(), true);
    }
    setNeedsLayout();
}

void UIView::removeFromSuperview() {
    LUMORA_ASSERT_MAIN_THREAD();
    UIView* old = superview_;
    if (!old) {
        return;
    }
    // The old superview may hold the last reference.
    const auto keep = old->subviews_[old->_indexOfSubview(this)];
    // The window has to be read while the view is still attached.
    const auto oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) {
        notifyWindowMove(*this, nullptr, false);
    }
    old->willRemoveSubview(this);
    old->subviews_.erase(old->subviews_.begin() +
                         static_cast<std::ptrdiff_t>(old->_indexOfSubview(this)));
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    didMoveToSuperview();
    if (oldWindow) {
        notifyWindowMove(*this, nullptr, true);
    }
    // Constraints tying this view to its old tree go with it.
    for (UIView* up = old; up; up = up->superview_) {
        std::vector<std::shared_ptr<NSLayoutConstraint>> leaving;
        for (const auto& constraint : up->constraints_) {
            const auto first = constraint->firstItem();
            const auto second = constraint->secondItem();
            if ((first && first->isDescendantOfView(this)) ||
                (second && second->isDescendantOfView(this))) {
                leaving.push_back(constraint);
            }
        }
        up->removeConstraints(leaving);
    }
    old->setNeedsLayout();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    // Counts the view itself as its own descendant.
    for (const UIView* up = this; up; up = up->superview_) {
        if (up == view) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(long wanted) {
    // The search is preorder, so this view wins over its descendants and earlier subviews win over
    // later ones.
    if (tag == wanted) {
        return sharedAs<UIView>();
    }
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(wanted)) {
            return found;
        }
    }
    return nullptr;
}

void UIView::layoutSubviews() {
    ConstraintLayout::placeSubviews(*this);
}

void UIView::layoutIfNeeded() {
    UIView* top = this;
    // Layout starts from the highest ancestor that is marked, not the nearest one. Unmarked views
    // in between are still visited, because _layoutBelow descends into every subview.
    for (UIView* up = superview_; up; up = up->superview_) {
        if (up->needsLayout_) {
            top = up;
        }
    }
    top->_layoutBelow();
}

void UIView::_layoutBelow() {
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a view that marks itself again during its
        // own layout stays marked for the next pass.
        needsLayout_ = false;
        const auto layOut = [this] {
            if (viewController_) {
                viewController_->viewWillLayoutSubviews();
            }
            layoutSubviews();
            if (viewController_) {
                viewController_->viewDidLayoutSubviews();
            }
        };
        if (laidOut_) {
            layOut();
        } else {
            // A view's first layout places its subviews where they start: an animation block
            // around it animates only what changes after that.
            laidOut_ = true;
            performWithoutAnimation(layOut);
        }
    }
    // Subviews are laid out after their parent so that frames the parent sets, which mark them,
    // are honoured in the same pass. A copy is used because layoutSubviews may add or remove
    // subviews.
    for (const auto& subview : std::vector(subviews_)) {
        subview->_layoutBelow();
    }
}

CGSize UIView::sizeThatFits(CGSize /*size*/) const {
    // The base size is the current size, so sizeToFit does nothing unless a subclass overrides
    // this.
    return bounds().size;
}

void UIView::sizeToFit() {
    const CGSize size = sizeThatFits(bounds().size);
    // The bounds origin is kept, and setBounds keeps the centre, so the view changes size about
    // its anchor.
    setBounds({bounds().origin, size});
}

CGSize UIView::intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

void UIView::invalidateIntrinsicContentSize() {
    for (UIView* view = this; view; view = view->superview_) {
        // This view and every ancestor are marked for layout.
        view->setNeedsLayout();
    }
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const {
    return hugging_[static_cast<std::size_t>(axis)];
}

void UIView::setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    hugging_[static_cast<std::size_t>(axis)] = priority;
    invalidateIntrinsicContentSize();
}

UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(
    UILayoutConstraintAxis axis) const {
    return compressionResistance_[static_cast<std::size_t>(axis)];
}

void UIView::setContentCompressionResistancePriority(UILayoutPriority priority,
                                                     UILayoutConstraintAxis axis) {
    compressionResistance_[static_cast<std::size_t>(axis)] = priority;
    invalidateIntrinsicContentSize();
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    addConstraints({constraint});
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (!constraint ||
            std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) {
            continue;
        }
        if (const auto holder = constraint->owningView()) {
            holder->removeConstraint(constraint);
        }
        constraints_.push_back(constraint);
        constraint->_setOwningView(this);
    }
    setNeedsLayout();
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    removeConstraints({constraint});
}

void UIView::removeConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    // A copy: `constraints` may be this view's own list, which the loop shortens.
    for (const auto& constraint : std::vector(constraints)) {
        const auto found = std::find(constraints_.begin(), constraints_.end(), constraint);
        if (found != constraints_.end()) {
            constraints_.erase(found);
            constraint->_setOwningView(nullptr);
        }
    }
    // Marks layout even when nothing was removed.
    setNeedsLayout();
}

CGAffineTransform UIView::_transformToScreen() const {
    CGAffineTransform transform = CGAffineTransformIdentity;
    for (const UIView* view = this; view; view = view->superview_) {
        // Each step appends the next superlayer's mapping, so this view's own transform applies
        // first and the root's last.
        transform = CGAffineTransformConcat(transform, view->layer_->transformToSuperlayer());
    }
    return transform;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
    const CGPoint onScreen = CGPointApplyAffineTransform(point, _transformToScreen());
    // The point goes to screen coordinates, then through the inverse of the target's mapping.
    return view ? CGPointApplyAffineTransform(onScreen,
                                              CGAffineTransformInvert(view->_transformToScreen()))
                : onScreen;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
    const CGPoint onScreen =
        view ? CGPointApplyAffineTransform(point, view->_transformToScreen()) : point;
    return CGPointApplyAffineTransform(onScreen, CGAffineTransformInvert(_transformToScreen()));
}

CGRect UIView::convertRectToView(const CGRect& rect, const UIView* view) const {
    CGAffineTransform transform = _transformToScreen();
    if (view) {
        transform =
            CGAffineTransformConcat(transform, CGAffineTransformInvert(view->_transformToScreen()));
    }
    // A rotated rectangle maps to the axis-aligned box that encloses it.
    return CGRectApplyAffineTransform(rect, transform);
}

CGRect UIView::convertRectFromView(const CGRect& rect, const UIView* view) const {
    CGAffineTransform transform = view ? view->_transformToScreen() : CGAffineTransformIdentity;
    transform = CGAffineTransformConcat(transform, CGAffineTransformInvert(_transformToScreen()));
    return CGRectApplyAffineTransform(rect, transform);
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point) {
    // The point is in this view's bounds coordinates, so pointInside honours a nonzero bounds
    // origin.
    if (isHidden() || alpha() < 0.01 || !userInteractionEnabled || !pointInside(point)) {
        return nullptr;
    }
    // Subviews are tried last to first, so the frontmost is tried first. The point is mapped into
    // each subview's coordinates by the inverse of that subview's transform to its superlayer.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto subview = *it;
        const CGPoint local = CGPointApplyAffineTransform(
            point, CGAffineTransformInvert(subview->layer_->transformToSuperlayer()));
        if (auto hit = subview->hitTest(local)) {
            return hit;
        }
    }
    // No subview took the point, so this view is the hit.
    return sharedAs<UIView>();
}

bool UIView::pointInside(CGPoint point) const {
    return CGRectContainsPoint(bounds(), point);
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) {
        return;
    }
    // A recognizer can belong to one view only. Adding it again to the same view moves it to the
    // end of the list.
    if (const auto old = recognizer->view()) {
        old->removeGestureRecognizer(recognizer);
    }
    gestureRecognizers_.push_back(recognizer);
    recognizer->_setView(this);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    const auto found =
        std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (found != gestureRecognizers_.end()) {
        gestureRecognizers_.erase(found);
        recognizer->_setView(nullptr);
    }
}

void UIView::drawRect(const CGRect& /*rect*/, CGContext& /*context*/) {}

void UIView::drawLayerInContext(CALayer& layer, CGContext& context) {
    // While the size animates, the content follows the size drawn, not the final one.
    drawRect(layer.presentationValue("bounds", bounds()), context);
}

void UIView::animate(double duration, const std::function<void()>& animations,
                     std::function<void(bool finished)> completion) {
    // No delay and no spring.
    UIViewAnimation::run({duration, 0, std::nullopt, std::nullopt, UIViewAnimationOptionNone},
                         animations, std::move(completion));
}

void UIView::animate(double duration, double delay, UIViewAnimationOptions options,
                     const std::function<void()>& animations,
                     std::function<void(bool finished)> completion) {
    UIViewAnimation::run({duration, delay, std::nullopt, std::nullopt, options}, animations,
                         std::move(completion));
}

void UIView::animate(double duration, double delay, double springDamping,
                     double initialSpringVelocity, UIViewAnimationOptions options,
                     const std::function<void()>& animations,
                     std::function<void(bool finished)> completion) {
    UIViewAnimation::run({duration, delay, springDamping, initialSpringVelocity, options},
                         animations, std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    UIViewAnimation::performWithoutAnimation(actions);
}
