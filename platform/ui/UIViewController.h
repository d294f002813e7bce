#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UIInterfaceOrientation.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScreenTransition.h"
#include "platform/ui/UIStatusBarAnimation.h"
#include "platform/ui/UIStatusBarStyle.h"
#include "platform/ui/UIView.h"

class UINavigationController;

enum class UIModalPresentationStyle {
    FullScreen,
    PageSheet,
    FormSheet,
    CurrentContext,
    OverFullScreen,
    OverCurrentContext,
};

// How a presentation comes in: sliding up from the bottom, or fading in.
enum class UIModalTransitionStyle { CoverVertical, CrossDissolve };

enum UIRectEdge : unsigned {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1u << 0,
    UIRectEdgeLeft = 1u << 1,
    UIRectEdgeBottom = 1u << 2,
    UIRectEdgeRight = 1u << 3,
    UIRectEdgeAll = 0xfu,
};

// Where a controller is in its appearance life cycle.
enum class UIViewControllerAppearance { Disappeared, Appearing, Appeared, Disappearing };

// Manages a view. The view loads on first use: from the nib of the controller's nib name (by
// default its class name) when one is registered, else an empty view; viewDidLoad follows.
// Appearance callbacks come from windows, presentations, navigation and containment; every
// will is followed by its did. Presentations and dismissals send their will-callbacks at once
// and their did-callbacks and completion after the transition: 0.3 s when animated (the view
// moving as UIScreenTransition draws it, touches held back), the next turn when not.
class UIViewController : public UIResponder {
  public:
    // A nib name given here must be registered: a missing one is an error record (logged) and
    // the view is left empty.
    explicit UIViewController(std::optional<std::string> nibName = std::nullopt);
    ~UIViewController() override;

    std::string nibName() const;

    const std::shared_ptr<UIView>& view();
    void setView(std::shared_ptr<UIView> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Around each layout of the controller's view.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    UIViewControllerAppearance appearance() const { return appearance_; }

    virtual std::string title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    UIRectEdge edgesForExtendedLayout = UIRectEdgeAll;
    virtual UIInterfaceOrientationMask supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const { return true; }
    // The interface is about to turn: the view is still its old size and takes `size` next. By
    // default the children are told.
    virtual void viewWillTransitionToSize(CGSize size);
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // How the status bar shows or hides when this controller's prefersStatusBarHidden changes.
    // The stand-in fades only for a controller that asks for it (the platform also needs the
    // update made inside an animation block), so the default is None; Slide draws as None.
    virtual UIStatusBarAnimation preferredStatusBarUpdateAnimation() const {
        return UIStatusBarAnimation::None;
    }
    // The child whose prefersStatusBarHidden counts in place of this controller's, if any.
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const {
        return nullptr;
    }
    // The child whose preferredStatusBarStyle counts in place of this controller's, if any.
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const {
        return nullptr;
    }
    // Presented other than full screen, whether this controller takes the status bar's
    // appearance over from the screen it covers; a full-screen presentation always does, and so
    // does a container whose child answering for the status bar (childViewControllerForStatusBar-
    // Hidden, in turn) captures it.
    virtual bool modalPresentationCapturesStatusBarAppearance() const { return false; }
    // Tells the system that the status bar preferences changed. The status bar takes the
    // prefersStatusBarHidden and preferredStatusBarStyle of the controller that governs it in
    // this controller's window: the root, or the last presented above it that captures the
    // appearance, or the child that one names for each. A controller in no window governs alone.
    // It shows or hides as that controller's preferredStatusBarUpdateAnimation says.
    void setNeedsStatusBarAppearanceUpdate() const;
    // Whether a scroll view that is this controller's view, or its view's first subview, has its
    // top insets set to clear the bars over it: a navigation controller's shown bar. The
    // stand-in's status bar takes no room.
    virtual bool automaticallyAdjustsScrollViewInsets() const { return true; }

    // Presentation. A controller presenting already (or in a transition) refuses another:
    // logged, and the completion never runs. The presentation belongs to the outermost parent.
    UIModalPresentationStyle modalPresentationStyle = UIModalPresentationStyle::FullScreen;
    UIModalTransitionStyle modalTransitionStyle = UIModalTransitionStyle::CoverVertical;
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion = nullptr);
    // On a controller presenting another: dismisses that one (and what it presents). On a
    // presented controller presenting nothing: its presenter dismisses it. With nothing to
    // dismiss the completion runs on the next turn. During a transition the dismissal waits
    // for its end.
    virtual void dismissViewControllerAnimated(bool animated,
                                               std::function<void()> completion = nullptr);
    virtual std::shared_ptr<UIViewController> presentingViewController() const;
    std::shared_ptr<UIViewController> presentedViewController() const;
    // From the start of the dismissal until its end.
    bool isBeingDismissed() const { return beingDismissed_; }

    // Containment. addChildViewController sends willMoveToParentViewController(parent);
    // removeFromParentViewController sends didMoveToParentViewController(nullptr). A child whose
    // view is in its parent's hierarchy gets its parent's appearance callbacks, and gets its own
    // when its view enters or leaves the window of an appeared parent.
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(UIViewController* /*parent*/) {}
    std::shared_ptr<UIViewController> parentViewController() const;
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const {
        return children_;
    }
    std::shared_ptr<UINavigationController> navigationController() const;
    // Containers that send their children's callbacks themselves answer false.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // Sends the appearance callbacks by hand: begin sends the will, end the did.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // What drives the life cycle (windows, transitions) sends callbacks through these; a
    // callback that repeats the current state is dropped unless `forced`.
    void _appearanceWill(bool appearing, bool animated, bool forced = false);
    void _appearanceDid(bool appearing, bool animated, bool forced = false);
    // A view this controller manages moves into (or out of, for nullptr) a window.
    void _viewWillMoveToWindow(UIWindow* window);
    void _viewDidMoveToWindow(UIWindow* window);
    // Ends every presentation above this controller at once, without animation.
    void _tearDownPresentations();
    // Tells this controller and each one presented above it that the interface turns to
    // `orientation`, of `size`: those whose view takes that size (a controller that doesn't take
    // the orientation keeps its view's size).
    void _interfaceWillTurn(UIInterfaceOrientation orientation, CGSize size);

  protected:
    // Forwards a callback to the children that get it; by default those whose view is in this
    // controller's view, when appearance forwarding is automatic.
    virtual void _forwardAppearance(bool appearing, bool did, bool animated, bool forced);
    void _forwardAppearanceTo(UIViewController& child, bool appearing, bool did, bool animated,
                              bool forced);
    // Puts the children in `order` (each must be a child already).
    void _setChildOrder(const std::vector<std::shared_ptr<UIViewController>>& order);
    // The transition time of an animated presentation, dismissal, push or pop.
    static double _transitionDuration(bool animated) {
        return animated ? UIScreenTransition::kModalDuration : 0;
    }

  private:
    UIViewController* _presentationRoot();
    void _dismissPresented(bool animated, std::function<void()> completion);
    // Ends the transition, then runs its completion and what waited for it.
    void _finishTransition(const std::function<void()>& completion);
    // Puts the view covered by `presented` back in the window, under it.
    void _uncover(UIViewController& presented);

    std::optional<std::string> nibName_;
    std::shared_ptr<UIView> view_;
    std::string title_;
    UIViewControllerAppearance appearance_ = UIViewControllerAppearance::Disappeared;
    std::optional<bool> manualTransition_;

    UIViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<UIViewController>> children_;

    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
    // The presenter's view taken out of the window under a full-screen presentation.
    std::shared_ptr<UIView> coveredView_;
    bool transitioning_ = false;
    bool beingDismissed_ = false;
    // Changes when a transition is cut short, so its scheduled end does nothing.
    unsigned transitionToken_ = 0;
    std::vector<std::function<void()>> afterTransition_;
};
