#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/CATransform3D.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/NSObject.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"

class CALayer;

// Draws a layer's own content (a view draws its text or image through this).
class CALayerDelegate {
  public:
    virtual ~CALayerDelegate() = default;
    virtual void drawLayerInContext(CALayer& layer, CGContext& context) = 0;
};

// How the contents image is placed in the bounds.
enum class CALayerContentsGravity {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Resize,
    ResizeAspect,
    ResizeAspectFill,
};

// The rectangle an image of `size` takes in `bounds` under `gravity`.
CGRect CALayerContentsRect(CGSize size, const CGRect& bounds, CALayerContentsGravity gravity);

// A node of the layer tree: geometry, appearance, sublayers and animations by key. Setting a
// value changes the model at once; what is drawn is the presentation: the model with the
// layer's animations applied at the run loop clock's now.
class CALayer : public NSObject {
  public:
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }
    CALayer() = default;
    virtual ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    // Geometry: the bounds are the layer's own coordinates; the anchor point (in units of the
    // bounds) sits at the position in the superlayer's coordinates and the transform turns the
    // layer about it.
    CGRect bounds;
    CGPoint position;
    CGPoint anchorPoint = {0.5, 0.5};
    CATransform3D transform = CATransform3DIdentity;

    CGRect frame() const;
    // Keeps the transform; sizes the bounds and moves the position to place the untransformed
    // layer at `frame`.
    void setFrame(const CGRect& frame);
    CGAffineTransform affineTransform() const { return CATransform3DGetAffineTransform(transform); }
    void setAffineTransform(const CGAffineTransform& t) {
        transform = CATransform3DMakeAffineTransform(t);
    }
    // Maps points of this layer's bounds into its superlayer's coordinates.
    CGAffineTransform transformToSuperlayer() const;

    bool hidden = false;
    float opacity = 1;
    CGColorRef backgroundColor;
    CGFloat cornerRadius = 0;
    CGFloat borderWidth = 0;
    CGColorRef borderColor = UIColor::blackColor();
    bool masksToBounds = false;
    // The shadow under the layer's content (kept for the platform's users; not drawn).
    std::optional<CGPath> shadowPath;
    CGColorRef shadowColor = UIColor::blackColor();
    CGSize shadowOffset = {0, -3};
    CGFloat shadowRadius = 3;
    float shadowOpacity = 0;
    std::shared_ptr<UIImage> contents;
    CALayerContentsGravity contentsGravity = CALayerContentsGravity::Resize;
    std::string name;
    // Not owned: a view clears it when it goes.
    CALayerDelegate* delegate = nullptr;

    // The tree.
    CALayer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    // Each of these first takes `layer` out of its old superlayer.
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void removeFromSuperlayer();

    // Animations. Adding under a key in use replaces (and stops) the animation there. An
    // animation ends after its active duration on the run loop's clock: it is then told it
    // finished and, unless it is not removed on completion, leaves the layer.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // Removed animations that had not ended are told so on the next turn (not finished).
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Whether an animation added here has not yet ended (endless ones never do); a finished
    // animation kept on the layer holds still.
    bool isAnimating() const;

    // The values the renderer draws at the clock's now.
    struct Presentation {
        CGRect bounds;
        CGPoint position;
        CGPoint anchorPoint;
        CATransform3D transform;
        float opacity;
        CGColorRef backgroundColor;
        CGFloat cornerRadius;
        CGFloat borderWidth;
        CGColorRef borderColor;

        CGAffineTransform transformToSuperlayer() const;
    };
    Presentation presentation() const;
    // The value drawn for `keyPath` (a subclass's own properties too): `model` with the
    // animations of it applied in the order they were added.
    CAAnimationValue presentationValue(std::string_view keyPath, CAAnimationValue model) const;
    template <class T>
    T presentationValue(std::string_view keyPath, const T& model) const {
        if (animations_.empty()) {
            return model;
        }
        const CAAnimationValue value = presentationValue(keyPath, CAAnimationValue{model});
        const T* presented = std::get_if<T>(&value);
        return presented ? *presented : model;
    }

    // Draws the layer and its sublayers in the layer's own coordinates (its bounds), ignoring
    // its own position, transform, opacity and hidden flag, as the platform does.
    void renderInContext(CGContext& context);
    // Draws the layer's own content over its background; by default asks the delegate.
    virtual void drawInContext(CGContext& context);
    // What drawInContext may paint, in the layer's own coordinates: by default its bounds (the
    // delegate draws into a backing store of that size); a layer that paints past them says so.
    virtual CGRect contentExtent(const CGRect& presentedBounds) const { return presentedBounds; }

    // Takes a picture of a layer as renderInContext draws it: a transition's old look. The
    // renderer installs one; without it a transition shows the new look at once.
    using Picturer = std::function<std::shared_ptr<UIImage>(CALayer&)>;
    static void setPicturer(Picturer picturer);

  private:
    struct RunningAnimation {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        Cancellation end;
        // The clock's time when it was added.
        double addedAt = 0;
        bool ended = false;
        // A transition's picture of the layer as it was drawn when the transition was added.
        std::shared_ptr<UIImage> oldLook;
        CGRect oldLookRect;
    };
    // What a running transition still shows of the old look: its picture at its rectangle,
    // under this share of the new look.
    struct FadingLook {
        const UIImage* picture;
        CGRect rect;
        CGFloat newShare;
    };
    std::optional<FadingLook> _fadingLook() const;

    // The index of `layer` among the sublayers; their count when it is not one.
    std::size_t _indexOfSublayer(const CALayer* layer) const;
    // Takes `layer` from its old superlayer, then inserts it where `index` says.
    void _insertSublayer(const std::shared_ptr<CALayer>& layer,
                         const std::function<std::size_t()>& index);
    void _detachSublayer(const CALayer& layer);
    void _animationEnded(const std::string& key, const CAAnimation* animation);
    static void _stop(RunningAnimation& running);
    void _render(CGContext& context, const Presentation& presented);
    // What the layer and its visible sublayers cover, in its own coordinates, as drawn now.
    CGRect _drawnExtent(const CGRect& presentedBounds) const;
    void _renderInSuperlayer(CGContext& context);

    CALayer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    // In the order they were added.
    std::vector<RunningAnimation> animations_;
};
