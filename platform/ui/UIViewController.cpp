/*
 * Manages a controller's lazily loaded view, its parent/child containment, appearance callbacks,
 * status-bar choice and modal presentation. Presentation always works on the top of the parent
 * chain (_presentationRoot). Presenting links presented_ and presenting_, sets transitioning_,
 * sends the will callbacks and adds the view to the window. A step scheduled after
 * _transitionDuration then hides the covered view and sends the did callbacks; dismissal mirrors
 * this. Requests made during a transition wait in afterTransition_ until _finishTransition.
 * transitionToken_ lets _tearDownPresentations void steps that are already scheduled.
 */
#include "platform/ui/UIViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSStringFromClass.h"
#include "platform/foundation/UIDevice.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScheduler.h"
#include "platform/ui/UIScreenTransition.h"
#include "platform/ui/UIWindow.h"

namespace {

// The Over styles leave the presenter's view in place and send it no disappearance. Every other
// style takes the presenter's view out of the window once the transition ends.
bool coversPresenter(UIModalPresentationStyle style) {
    return style != UIModalPresentationStyle::OverFullScreen &&
           style != UIModalPresentationStyle::OverCurrentContext;
}

// Only CrossDissolve has its own modal style; every other transition style uses CoverVertical.
UIScreenTransition::ModalStyle modalStyleOf(UIModalTransitionStyle style) {
    return style == UIModalTransitionStyle::CrossDissolve
               ? UIScreenTransition::ModalStyle::CrossDissolve
               : UIScreenTransition::ModalStyle::CoverVertical;
}

// Moves a presented view in or out when animated (holding touches until the end), else lays an
// arriving one out where it stands.
std::shared_ptr<void> moveModal(UIViewController& controller, bool animated, bool appearing) {
    UIView& view = *controller.view();
    if (!animated) {
        if (appearing) {
            UIScreenTransition::layOutAtStart(view);
        }
        return nullptr;
    }
    UIScreenTransition::modal(view, modalStyleOf(controller.modalTransitionStyle), appearing);
    // The returned handle is captured by the scheduled end step in present and dismiss, so it
    // lives until that step is destroyed.
    return UIScreenTransition::holdTouches();
}

// Whether a presented controller takes the status bar over from what it covers: full screen,
// or when it or the child that answers for it (in turn) captures the appearance.
bool capturesStatusBarAppearance(const UIViewController& presented) {
    // Full screen captures the status bar whatever the controllers answer.
    if (presented.modalPresentationStyle == UIModalPresentationStyle::FullScreen) {
        return true;
    }
    // Follows childViewControllerForStatusBarHidden until it returns null, checking each
    // controller on the way.
    for (const UIViewController* answering = &presented; answering;
         answering = answering->childViewControllerForStatusBarHidden().get()) {
        if (answering->modalPresentationCapturesStatusBarAppearance()) {
            return true;
        }
    }
    return false;
}

}  // namespace

UIViewController::UIViewController(std::optional<std::string> nibName)
    : nibName_(std::move(nibName)) {}

// Clears the back pointers, so children and the presented controller do not point at a destroyed
// object. The view's pointer is cleared only if it still names this controller, since setView on
// another controller may have taken the view.
UIViewController::~UIViewController() {
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
    if (presented_) {
        presented_->presenting_ = nullptr;
    }
    if (view_ && view_->_viewController() == this) {
        view_->_setViewController(nullptr);
    }
}

std::string UIViewController::nibName() const {
    // With no nib name given, the class name is used.
    return nibName_ ? *nibName_ : NSStringFromClass(*this);
}

// loadView may leave view_ null; a screen-sized view is then created. viewDidLoad runs once per
// load, after the view exists.
const std::shared_ptr<UIView>& UIViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) {
            setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
        }
        viewDidLoad();
    }
    return view_;
}

// The old view is detached only if it still points here.
void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ && view_->_viewController() == this) {
        view_->_setViewController(nullptr);
    }
    view_ = std::move(view);
    if (view_) {
        view_->_setViewController(this);
    }
}

void UIViewController::loadView() {
    const std::string name = nibName();
    // With no explicit name, a missing nib is not an error: view_ stays null and view() supplies
    // the default. An explicit name is always attempted, and a load error returns silently.
    if (!nibName_ && !UINib::nibExists(name)) {
        return;
    }
    // shared_from_this requires this controller to be owned by a shared_ptr.
    const auto loaded = UINib::loadNibNamed(name, shared_from_this());
    if (loaded.error) {
        return;
    }
    // The nib may have connected the view itself; else its first view is the view.
    if (!view_) {
        if (const auto first = loaded.firstView()) {
            setView(first);
        }
    }
}

// Pad allows every orientation; other idioms allow all but upside down.
UIInterfaceOrientationMask UIViewController::supportedInterfaceOrientations() const {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad
               ? UIInterfaceOrientationMaskAll
               : UIInterfaceOrientationMaskAllButUpsideDown;
}

void UIViewController::viewWillTransitionToSize(CGSize size) {
    // Iterates over a copy, so a callback that adds or removes children does not invalidate the
    // loop. Children whose views are unloaded are skipped.
    for (const auto& child : std::vector(children_)) {
        if (child->isViewLoaded()) {
            child->viewWillTransitionToSize(size);
        }
    }
}

void UIViewController::_interfaceWillTurn(UIInterfaceOrientation orientation, CGSize size) {
    // Walks this controller and each one it presents in turn. For example, with bounds of 390x844,
    // a new size of 844x390 and landscape in the mask, the call is made. A controller whose mask
    // excludes the orientation gets no call.
    for (auto controller = sharedAs<UIViewController>(); controller;
         controller = controller->presented_) {
        // A screen that doesn't take the orientation keeps its size (UITurnedScreens).
        if (controller->isViewLoaded() && controller->view_->bounds().size != size &&
            (controller->supportedInterfaceOrientations() &
             UIInterfaceOrientationMaskOf(orientation))) {
            controller->viewWillTransitionToSize(size);
        }
    }
}

void UIViewController::setNeedsStatusBarAppearanceUpdate() const {
    // Outside a window, this controller itself is the starting point.
    const auto window = isViewLoaded() ? view_->window() : nullptr;
    const auto root = window ? window->rootViewController() : nullptr;
    const UIViewController* governing = root ? root.get() : this;
    // A screen on its way out no longer governs: the one it uncovers does from the dismissal's
    // start, so the bar changes as the screen leaves rather than after.
    for (auto presented = governing->presented_; presented && !presented->beingDismissed_;
         presented = presented->presented_) {
        if (capturesStatusBarAppearance(*presented)) {
            governing = presented.get();
        }
    }
    // The style is taken before the hidden-chain loop reassigns governing. The two preferences
    // then follow separate child chains.
    const UIViewController* styled = governing;
    while (const auto child = styled->childViewControllerForStatusBarStyle()) {
        styled = child.get();
    }
    while (const auto child = governing->childViewControllerForStatusBarHidden()) {
        governing = child.get();
    }
    // Hiding and its update animation come from the end of the hidden chain; the style comes from
    // the end of the style chain.
    UIApplication::sharedApplication()._setStatusBarAppearance(
        governing->prefersStatusBarHidden(), styled->preferredStatusBarStyle(),
        governing->preferredStatusBarUpdateAnimation());
}

// Appearance.

void UIViewController::_appearanceWill(bool appearing, bool animated, bool forced) {
    using enum UIViewControllerAppearance;
    // For example, Appeared with appearing true counts as already, and the call is skipped unless
    // forced. The manual begin and end calls force it.
    const bool already = appearing ? (appearance_ == Appearing || appearance_ == Appeared)
                                   : (appearance_ == Disappearing || appearance_ == Disappeared);
    if (already && !forced) {
        return;
    }
    appearance_ = appearing ? Appearing : Disappearing;
    if (appearing) {
        // Loads the view before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // Children receive the will after this controller has.
    _forwardAppearance(appearing, false, animated, forced);
}

void UIViewController::_appearanceDid(bool appearing, bool animated, bool forced) {
    using enum UIViewControllerAppearance;
    if (appearance_ == (appearing ? Appeared : Disappeared) && !forced) {
        return;
    }
    // A did always follows its will.
    if (appearance_ != (appearing ? Appearing : Disappearing)) {
        // For example, a did-appear arriving while Disappeared first runs the will, so
        // viewWillAppear precedes viewDidAppear.
        _appearanceWill(appearing, animated, forced);
    }
    appearance_ = appearing ? Appeared : Disappeared;
    if (appearing) {
        viewDidAppear(animated);
    } else {
        viewDidDisappear(animated);
    }
    _forwardAppearance(appearing, true, animated, forced);
}

void UIViewController::_forwardAppearance(bool appearing, bool did, bool animated, bool forced) {
    // When this returns false, children receive no appearance calls from here.
    if (!shouldAutomaticallyForwardAppearanceMethods()) {
        return;
    }
    for (const auto& child : std::vector(children_)) {
        _forwardAppearanceTo(*child, appearing, did, animated, forced);
    }
}

void UIViewController::_forwardAppearanceTo(UIViewController& child, bool appearing, bool did,
                                            bool animated, bool forced) {
    // A child is forwarded only while its view sits inside this controller's view.
    if (!view_ || !child.isViewLoaded() || !child.view_->isDescendantOfView(view_.get())) {
        return;
    }
    if (did) {
        child._appearanceDid(appearing, animated, forced);
    } else {
        child._appearanceWill(appearing, animated, forced);
    }
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Remembers the direction for endAppearanceTransition. Forcing makes a repeated begin fire
    // again.
    manualTransition_ = isAppearing;
    _appearanceWill(isAppearing, animated, true);
}

void UIViewController::endAppearanceTransition() {
    // An end without a begin does nothing. The did is always reported as not animated.
    if (!manualTransition_) {
        return;
    }
    const bool appearing = *manualTransition_;
    manualTransition_.reset();
    _appearanceDid(appearing, false, true);
}

void UIViewController::_viewWillMoveToWindow(UIWindow* window) {
    // A child's view entering a window (non-null) appears, and leaving one disappears. This
    // happens only while an automatically forwarding parent has already appeared.
    if (parent_ && parent_->shouldAutomaticallyForwardAppearanceMethods() &&
        parent_->appearance_ == UIViewControllerAppearance::Appeared) {
        _appearanceWill(window != nullptr, false);
    }
}

void UIViewController::_viewDidMoveToWindow(UIWindow* window) {
    if (parent_ && parent_->shouldAutomaticallyForwardAppearanceMethods() &&
        parent_->appearance_ == UIViewControllerAppearance::Appeared) {
        _appearanceDid(window != nullptr, false);
    }
}

// Containment.

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    // A null child, this controller itself, or an existing child is a no-op. A child held by
    // another parent is removed there first, which sends that parent's
    // didMoveToParentViewController(nullptr).
    if (!child || child.get() == this || child->parent_ == this) {
        return;
    }
    if (child->parent_) {
        child->removeFromParentViewController();
    }
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void UIViewController::removeFromParentViewController() {
    UIViewController* parent = parent_;
    if (!parent) {
        return;
    }
    // The parent may hold the last reference.
    const auto keep = sharedAs<UIViewController>();
    std::erase_if(parent->children_, [this](const auto& child) { return child.get() == this; });
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void UIViewController::_setChildOrder(const std::vector<std::shared_ptr<UIViewController>>& order) {
    std::vector<std::shared_ptr<UIViewController>> ordered;
    // Rebuilds children_ in the given order, skipping entries whose parent is not this controller.
    for (const auto& child : order) {
        if (child->parent_ == this) {
            ordered.push_back(child);
        }
    }
    children_ = std::move(ordered);
}

std::shared_ptr<UIViewController> UIViewController::parentViewController() const {
    return parent_ ? parent_->sharedAs<UIViewController>() : nullptr;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller never finds itself.
    for (UIViewController* up = parent_; up; up = up->parent_) {
        if (auto* navigation = dynamic_cast<UINavigationController*>(up)) {
            return navigation->sharedAs<UINavigationController>();
        }
    }
    return nullptr;
}

// Presentation.

UIViewController* UIViewController::_presentationRoot() {
    UIViewController* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return root;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    // The links live on the controller that was presented or that presents. Walking up from this
    // one lets any child in the chain find them.
    for (const UIViewController* up = this; up; up = up->parent_) {
        if (up->presenting_) {
            return up->presenting_->sharedAs<UIViewController>();
        }
    }
    return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    for (const UIViewController* up = this; up; up = up->parent_) {
        if (up->presented_) {
            return up->presented_;
        }
    }
    return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller,
                                             bool animated, std::function<void()> completion) {
    LUMORA_ASSERT_MAIN_THREAD();
    // Presenting from a child presents on its topmost container.
    UIViewController* presenter = _presentationRoot();
    if (!controller) {
        return;
    }
    // Only one presented controller at a time, and nothing new while a transition runs.
    if (presenter->presented_ || presenter->transitioning_) {
        LOG_ERROR("Refused to present {} on {}: it is already presenting {}",
                  controller->description(), presenter->description(),
                  presenter->presented_ ? presenter->presented_->description() : "(a transition)");
        return;
    }
    if (controller->presenting_ || controller->parent_ || controller.get() == presenter) {
        LOG_ERROR("Refused to present {}: it is already presented or contained",
                  controller->description());
        return;
    }
    const auto window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    if (!window) {
        LOG_ERROR("Refused to present {} on {}: its view is not in a window",
                  controller->description(), presenter->description());
        return;
    }
    const bool covers = coversPresenter(controller->modalPresentationStyle);
    // The links are set before the will callbacks, so those callbacks already see the
    // presentation.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    presenter->transitioning_ = true;
    // The presented view is laid out in the orientation it allows from the start.
    UIApplication::sharedApplication()._updateInterfaceOrientation();
    if (covers) {
        presenter->_appearanceWill(false, animated);
    }
    controller->_appearanceWill(true, animated);
    const auto& presentedView = controller->view();
    // The presented view fills the window and resizes with it.
    presentedView->setFrame(window->bounds());
    presentedView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    window->addSubview(presentedView);
    const auto touchesHeld = moveModal(*controller, animated, true);

    const auto keepPresenter = presenter->sharedAs<UIViewController>();
    // The step captures the token. For example, if it captures 4 and a teardown raises the count
    // to 5, the step returns without acting.
    const unsigned token = ++presenter->transitionToken_;
    UIScheduler::after(
        _transitionDuration(animated), "presentation",
        [keepPresenter, controller, covers, animated, completion, token, touchesHeld] {
            if (keepPresenter->transitionToken_ != token) {
                return;
            }
            // The covered view is taken out only if it is still in a superview. It is kept in
            // coveredView_ so dismissal can put it back.
            if (covers && keepPresenter->view_->superview()) {
                keepPresenter->coveredView_ = keepPresenter->view_;
                keepPresenter->view_->removeFromSuperview();
            }
            if (covers) {
                keepPresenter->_appearanceDid(false, animated);
            }
            controller->_appearanceDid(true, animated);
            controller->setNeedsStatusBarAppearanceUpdate();
            keepPresenter->_finishTransition(completion);
        })
        .detach();
}

void UIViewController::dismissViewControllerAnimated(bool animated,
                                                     std::function<void()> completion) {
    LUMORA_ASSERT_MAIN_THREAD();
    // If something is presented on this chain, the root dismisses it. Otherwise, if this chain is
    // itself presented, its presenter dismisses it. With neither, the completion still runs on a
    // later scheduler turn.
    if (presentedViewController()) {
        _presentationRoot()->_dismissPresented(animated, std::move(completion));
        return;
    }
    if (UIViewController* presenter = _presentationRoot()->presenting_) {
        presenter->_dismissPresented(animated, std::move(completion));
        return;
    }
    if (completion) {
        UIScheduler::after(0, "dismissal", std::move(completion)).detach();
    }
}

void UIViewController::_dismissPresented(bool animated, std::function<void()> completion) {
    if (transitioning_) {
        // Replayed from _finishTransition once the running transition ends. The strong capture
        // keeps this controller alive until then.
        afterTransition_.push_back([keep = sharedAs<UIViewController>(), animated, completion] {
            keep->_dismissPresented(animated, completion);
        });
        return;
    }
    const auto controller = presented_;
    if (!controller) {
        if (completion) {
            UIScheduler::after(0, "dismissal", std::move(completion)).detach();
        }
        return;
    }
    // Anything the leaving controller presents is removed first, at once and without animation.
    controller->_tearDownPresentations();
    transitioning_ = true;
    // beingDismissed_ is set before the status-bar update, so the uncovered screen governs the bar
    // from the start.
    controller->beingDismissed_ = true;
    setNeedsStatusBarAppearanceUpdate();
    // The interface turns back at once to what the screen underneath allows: it appears in its
    // own orientation, and the leaving screen slides away as it is (UITurnedScreens).
    UIApplication::sharedApplication()._updateInterfaceOrientation();
    const bool covers = coversPresenter(controller->modalPresentationStyle);
    controller->_appearanceWill(false, animated);
    // The covered view is restored under the leaving view at the start, so it shows as the modal
    // slides away.
    if (covers && coveredView_) {
        _uncover(*controller);
    }
    if (covers) {
        _appearanceWill(true, animated);
    }
    const auto touchesHeld = moveModal(*controller, animated, false);

    const auto keepPresenter = sharedAs<UIViewController>();
    const unsigned token = ++transitionToken_;
    UIScheduler::after(
        _transitionDuration(animated), "dismissal",
        [keepPresenter, controller, covers, animated, completion, token, touchesHeld] {
            if (keepPresenter->transitionToken_ != token) {
                return;
            }
            // The view is removed and its transition state reset before the did callbacks. The
            // links are cleared only after those callbacks.
            controller->view_->removeFromSuperview();
            UIScreenTransition::reset(*controller->view_,
                                      modalStyleOf(controller->modalTransitionStyle));
            controller->beingDismissed_ = false;
            controller->_appearanceDid(false, animated);
            if (covers) {
                keepPresenter->_appearanceDid(true, animated);
            }
            keepPresenter->presented_ = nullptr;
            controller->presenting_ = nullptr;
            keepPresenter->setNeedsStatusBarAppearanceUpdate();
            keepPresenter->_finishTransition(completion);
        })
        .detach();
}

void UIViewController::_tearDownPresentations() {
    // Works from the innermost presentation outward, removing each one at once with unanimated
    // callbacks. Raising the token voids that presenter's scheduled step, and its queued requests
    // are dropped.
    UIViewController* root = _presentationRoot();
    const auto controller = root->presented_;
    if (!controller) {
        return;
    }
    controller->_tearDownPresentations();
    const bool covers = coversPresenter(controller->modalPresentationStyle);
    if (covers && root->coveredView_) {
        root->_uncover(*controller);
    }
    controller->beingDismissed_ = false;
    controller->_appearanceWill(false, false);
    controller->view_->removeFromSuperview();
    controller->_appearanceDid(false, false);
    root->presented_ = nullptr;
    controller->presenting_ = nullptr;
    root->transitioning_ = false;
    ++root->transitionToken_;
    root->afterTransition_.clear();
}

void UIViewController::_uncover(UIViewController& presented) {
    // If the presented view is no longer in a window, the covered view is simply released.
    if (const auto window = presented.view_->window()) {
        // The interface may have turned while the view was out of the window; a screen kept
        // in its own orientation stays as it is until the interface turns back.
        if (!UIApplication::sharedApplication().turnedScreens().keeps(*coveredView_)) {
            coveredView_->setFrame(window->bounds());
        }
        // The covered view goes below the presented view, which stays on top until it is removed.
        window->insertSubviewBelow(coveredView_, presented.view_.get());
    }
    coveredView_ = nullptr;
}

void UIViewController::_finishTransition(const std::function<void()>& completion) {
    // transitioning_ is cleared first, so the completion may present or dismiss. The queue is
    // moved out and then cleared: the moved-from vector is left in an unspecified state, so
    // clearing it guarantees that requests queued from here on start in an empty list.
    transitioning_ = false;
    auto waiting = std::move(afterTransition_);
    afterTransition_.clear();
    // The transition is over: its completion may present or dismiss in turn, before what
    // waited for it.
    if (completion) {
        completion();
    }
    // If one step starts a new transition, later dismissal steps queue themselves again behind it.
    for (auto& step : waiting) {
        step();
    }
}
