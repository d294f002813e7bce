#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CALayer.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIViewAnimation.h"

class UIGestureRecognizer;
class UIViewController;
class UIWindow;

enum UIViewAutoresizing : unsigned {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1u << 0,
    UIViewAutoresizingFlexibleWidth = 1u << 1,
    UIViewAutoresizingFlexibleRightMargin = 1u << 2,
    UIViewAutoresizingFlexibleTopMargin = 1u << 3,
    UIViewAutoresizingFlexibleHeight = 1u << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1u << 5,
};

inline constexpr UIViewAutoresizing operator|(UIViewAutoresizing a, UIViewAutoresizing b) {
    return static_cast<UIViewAutoresizing>(static_cast<unsigned>(a) | b);
}

enum class UIViewContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The rectangle content of `size` takes in `bounds` under `mode`.
CGRect UIViewContentRect(CGSize size, const CGRect& bounds, UIViewContentMode mode);

inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;

// A rectangle of the interface: a node of the view tree over a layer of the layer tree. Its
// geometry and appearance live in its layer; views add the tree of subviews, layout (constraints,
// autoresizing, layoutSubviews), hit-testing, gesture recognizers and animation.
class UIView : public UIResponder, public CALayerDelegate {
  public:
    explicit UIView(const CGRect& frame = CGRectZero);
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // Geometry. A change of size lays out again (setNeedsLayout) and resizes autoresizing
    // subviews at once; inside an animation block each change is recorded.
    CGRect frame() const { return layer_->frame(); }
    void setFrame(const CGRect& frame);
    CGRect bounds() const { return layer_->bounds; }
    void setBounds(const CGRect& bounds);
    CGPoint center() const { return layer_->position; }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const CGAffineTransform& transform);

    // Appearance.
    CGFloat alpha() const { return layer_->opacity; }
    void setAlpha(CGFloat alpha);
    bool isHidden() const { return layer_->hidden; }
    virtual void setHidden(bool hidden) { layer_->hidden = hidden; }
    std::shared_ptr<UIColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::shared_ptr<UIColor> color);
    bool clipsToBounds() const { return layer_->masksToBounds; }
    void setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }
    const std::shared_ptr<CALayer>& layer() const { return layer_; }
    // Its own tint, else its superview's, else the system's blue.
    std::shared_ptr<UIColor> tintColor() const;
    void setTintColor(std::shared_ptr<UIColor> color) { tintColor_ = std::move(color); }

    UIViewContentMode contentMode = UIViewContentMode::ScaleToFill;
    bool userInteractionEnabled = true;
    long tag = 0;
    std::string accessibilityIdentifier;
    std::optional<std::string> accessibilityLabel;
    UIViewAutoresizing autoresizingMask = UIViewAutoresizingNone;
    bool autoresizesSubviews = true;
    bool translatesAutoresizingMaskIntoConstraints = true;

    // The tree. Subviews are owned; a superview outlives its link to each of them.
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // The window at the root of the tree, if the root is one.
    std::shared_ptr<UIWindow> window() const;
    // Each of these first takes `view` from its old superview.
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first of its descendants (depth first) with the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);

    // Tree notifications for subclasses.
    virtual void willMoveToSuperview(UIView* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* /*subview*/) {}
    virtual void willRemoveSubview(UIView* /*subview*/) {}

    // Layout. layoutIfNeeded lays out from the highest superview that needs it, down through
    // every view marked. A view's first layout is never animated (it places the subviews where
    // they start). The base layoutSubviews places the subviews that do not translate
    // autoresizing masks from the constraints that relate them to this view or their siblings.
    virtual void layoutSubviews();
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    // UIViewNoIntrinsicMetric where the view has no size of its own.
    virtual CGSize intrinsicContentSize() const;
    // The intrinsic size changed: every superview lays out again at the next layout, since
    // any of them may place a view whose size follows this one's.
    void invalidateIntrinsicContentSize();

    // How strongly the view keeps from growing past (hugging) or shrinking below (compression
    // resistance) its intrinsic size along an axis, against the constraints that place it.
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority priority,
                                                 UILayoutConstraintAxis axis);

    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const {
        return constraints_;
    }

    // Coordinates: between this view's bounds and another view's (nullptr: the screen's),
    // through every superview's bounds origin (scroll offset), position and transform.
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(const CGRect& rect, const UIView* view) const;
    CGRect convertRectFromView(const CGRect& rect, const UIView* view) const;

    // Hit-testing, `point` in this view's coordinates: the deepest view under it, front to back,
    // leaving out hidden views, views below 0.01 alpha and views that take no interaction.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point);
    virtual bool pointInside(CGPoint point) const;

    // Makes the first responder in this view's tree (this view included) resign; `force` skips
    // asking it. Answers whether none is left first there.
    bool endEditing(bool force);

    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    // Draws the view's own content in `rect`, its bounds as drawn now (between the old and the new
    // ones while they animate), over its background; nothing by default.
    virtual void drawRect(const CGRect& rect, CGContext& context);

    // Animation, as the platform's class methods (see UIViewAnimation).
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = nullptr);
    static void animate(double duration, double delay, UIViewAnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion);
    static void animate(double duration, double delay, double springDamping,
                        double initialSpringVelocity, UIViewAnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // The controller whose view this is (it clears the link when it goes).
    UIViewController* _viewController() const { return viewController_; }
    void _setViewController(UIViewController* controller) { viewController_ = controller; }

  protected:
    // For views backed by a special layer (a shape or player layer).
    UIView(const CGRect& frame, std::shared_ptr<CALayer> layer);

  private:
    void drawLayerInContext(CALayer& layer, CGContext& context) override;

    void _setGeometry(const CGRect& bounds, CGPoint position);
    void _resizeSubviews(CGSize oldSize);
    void _insertSubview(const std::shared_ptr<UIView>& view,
                        const std::function<std::size_t()>& index);
    void _layoutBelow();
    // Maps this view's bounds coordinates to the screen's.
    CGAffineTransform _transformToScreen() const;
    std::size_t _indexOfSubview(const UIView* view) const;

    std::shared_ptr<CALayer> layer_;
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<UIColor> tintColor_;
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    UIViewController* viewController_ = nullptr;
    // Horizontal, vertical.
    std::array<UILayoutPriority, 2> hugging_{UILayoutPriorityDefaultContent,
                                             UILayoutPriorityDefaultContent};
    std::array<UILayoutPriority, 2> compressionResistance_{UILayoutPriorityDefaultContent,
                                                           UILayoutPriorityDefaultContent};
    bool needsLayout_ = true;
    bool laidOut_ = false;
};
