/*
 * Drives the sheet's arrival and departure by moving layout constraints that the nib hands over
 * and animating the layout between their values. On load the content screen is embedded as a child
 * that fills the body, and the entry runs at once. The entry is a 0.3 s fade, a slide that moves
 * the entry constraint from minus the screen height to zero after a 0.15 s delay, and a spring
 * that moves the bounce constraint from bounceOffset to zero. Dismissal slides back out, fades,
 * detaches the child and asks the window helper to remove the sheet. Constraints are held weakly,
 * so any move whose constraint the nib did not set is skipped.
 */
#include "app/Controllers/Base/QVActionSheetViewController.h"

#include <map>
#include <string>
#include <utility>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"

namespace {

// Read on every call, so each off-screen offset follows the current main screen bounds.
CGFloat screenHeight() {
    return UIScreen::mainScreen()->bounds().size.height;
}

}  // namespace

QVActionSheetViewController::QVActionSheetViewController(
    std::shared_ptr<QVBaseViewController> content)
    : contentViewController(std::move(content)) {}

// Follows the content screen; with no content the status bar stays shown.
bool QVActionSheetViewController::prefersStatusBarHidden() const {
    return contentViewController && contentViewController->prefersStatusBarHidden();
}

void QVActionSheetViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // Each outlet is checked, so a view loaded without them still loads and runs the entry.
    if (containerView) {
        containerView->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    }
    // contentView is weak; the lock keeps the body alive while the content is embedded into it.
    const auto body = contentView.lock();
    if (body && contentViewController) {
        body->setBackgroundColor(QVStyleHelper::blackColor());
        _embedContent(*body);
    }
    // No completion: nothing waits on the entry.
    animateInWithCompletion(nullptr);
}

// Pins the content's view to all four edges of the body with zero margins and makes its controller
// a child, in containment order: add the child, add the view, then notify it last.
void QVActionSheetViewController::_embedContent(UIView& body) {
    const auto& content = contentViewController->view();
    // Autoresizing is off so that only the constraints below place the content.
    content->translatesAutoresizingMaskIntoConstraints = false;
    addChildViewController(contentViewController);
    body.addSubview(content);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", content}};
    auto constraints = NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|-(0)-[view]-(0)-|", NSLayoutFormatOptionsNone, {}, views);
    const auto vertical = NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(0)-[view]-(0)-|", NSLayoutFormatOptionsNone, {}, views);
    // Both axes are gathered and added to the body in a single call further down.
    constraints.insert(constraints.end(), vertical.begin(), vertical.end());
    // The phone nib sets no bounce constraint, so on phones the content's bottom pin takes that
    // role. The top position is reset as a share of the screen height: on an 800-point screen it
    // becomes 160 when small and 200 otherwise.
    if (isPhone()) {
        // Keeps the last constraint of the vertical pair whose first attribute is Bottom.
        for (const auto& constraint : vertical) {
            if (constraint->firstAttribute() == NSLayoutAttribute::Bottom) {
                bounceAnimationConstraint = constraint;
            }
        }
        const CGFloat share = QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 0.2 : 0.25;
        _setConstant(topPositionConstraint, screenHeight() * share);
    }
    body.addConstraints(constraints);
    contentViewController->didMoveToParentViewController(this);
}

// dismissing_ is never cleared, so a sheet runs its out animation and teardown at most once.
void QVActionSheetViewController::dismiss() {
    if (dismissing_) {
        return;
    }
    dismissing_ = true;
    // The window holds the sheet; the teardown lets it go, so the sheet holds itself until then.
    animateOutWithCompletion(
        [self = sharedAs<QVActionSheetViewController>()] { self->_tearDownActionSheet(); });
}

// Target of the full-screen button behind the body; the sender is ignored.
void QVActionSheetViewController::dismissAction(UIButton* /*sender*/) {
    dismiss();
}

// Sets the starting state first: fully transparent, bounce at its offset, and entry at minus the
// screen height (-800 on an 800-point screen). It then lays out at once so the animations start
// from there and not from the nib's positions. The fade starts now; the slide starts after its
// 0.15 s delay, so the two overlap.
void QVActionSheetViewController::animateInWithCompletion(const std::function<void()>& completion) {
    view()->setAlpha(0);
    _setConstant(bounceAnimationConstraint, bounceOffset);
    _setConstant(viewEntryAnimationConstraint, -screenHeight());
    _layOutNow();
    UIView::animate(0.3, [this] { view()->setAlpha(1); });
    _enterViewWithCompletionBlock(completion);
}

// The slide ends by handing the caller's completion on to the bounce, which runs it last. Through
// weakly the completion gets the sheet as a reference instead of capturing a strong pointer.
void QVActionSheetViewController::_enterViewWithCompletionBlock(std::function<void()> completion) {
    _setConstant(viewEntryAnimationConstraint, 0);
    const auto self = sharedAs<QVActionSheetViewController>();
    UIView::animate(
        0.3, 0.15, UIViewAnimationOptionNone, [this] { view()->layoutIfNeeded(); },
        weakly(self, [completion = std::move(completion)](QVActionSheetViewController& sheet,
                                                          bool /*finished*/) {
            sheet._bounceInViewWithCompletionBlock(completion);
        }));
}

// Spring with 0.3 s duration, no delay, 0.65 damping and 0.65 initial velocity; the caller's
// completion runs only if one was given.
void QVActionSheetViewController::_bounceInViewWithCompletionBlock(
    std::function<void()> completion) {
    _setConstant(bounceAnimationConstraint, 0);
    UIView::animate(
        0.3, 0, 0.65, 0.65, UIViewAnimationOptionNone, [this] { view()->layoutIfNeeded(); },
        [completion = std::move(completion)](bool /*finished*/) {
            if (completion) {
                completion();
            }
        });
}

// The out path slides and then fades; the bounce constraint is left where the entry put it.
void QVActionSheetViewController::animateOutWithCompletion(
    const std::function<void()>& completion) {
    _exitViewWithCompletionBlock(completion);
}

// Unlike the entry, the completion captures self strongly, so the sheet outlives its slide and
// reaches the fade.
void QVActionSheetViewController::_exitViewWithCompletionBlock(std::function<void()> completion) {
    _setConstant(viewEntryAnimationConstraint, -screenHeight());
    const auto self = sharedAs<QVActionSheetViewController>();
    UIView::animate(
        0.3, 0.15, UIViewAnimationOptionNone, [this] { view()->layoutIfNeeded(); },
        [self, completion = std::move(completion)](bool /*finished*/) {
            self->_fadeViewOutWithCompletionBlock(completion);
        });
}

void QVActionSheetViewController::_fadeViewOutWithCompletionBlock(
    std::function<void()> completion) {
    // Starts the fade from fully opaque whatever the alpha was.
    view()->setAlpha(1);
    UIView::animate(
        0.3, [this] { view()->setAlpha(0); },
        [completion = std::move(completion)](bool /*finished*/) {
            if (completion) {
                completion();
            }
        });
}

// Detaches the content only while this sheet is still its parent, so a content screen already
// moved elsewhere is left alone. The window removal runs in either case.
void QVActionSheetViewController::_tearDownActionSheet() {
    if (contentViewController && contentViewController->parentViewController().get() == this) {
        contentViewController->willMoveToParentViewController(nullptr);
        contentViewController->view()->removeFromSuperview();
        contentViewController->removeFromParentViewController();
    }
    QVWindowHelper::sharedInstance()->removeViewController(this, false);
}

// The body first, then the whole sheet, so constraint changes on both apply before the next
// animation starts.
void QVActionSheetViewController::_layOutNow() {
    if (const auto body = contentView.lock()) {
        body->layoutIfNeeded();
    }
    view()->layoutIfNeeded();
}

// Does nothing when the constraint was never set or is already gone.
void QVActionSheetViewController::_setConstant(const std::weak_ptr<NSLayoutConstraint>& constraint,
                                               CGFloat constant) {
    if (const auto strong = constraint.lock()) {
        strong->setConstant(constant);
    }
}
