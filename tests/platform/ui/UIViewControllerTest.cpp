/*
 * Tests of the view-controller life cycle and the status bar on the manual clock.
 * RecordingController writes every appearance and parent-move callback into the fixture's shared
 * log. show() puts a root in a key window and clears the log, and noting() adds completion
 * markers, so most expectations are the exact interleaving of callbacks and completions. The first
 * part covers windows, modal presentation and dismissal, refused presentations, navigation push
 * and pop, and child containment. The rest checks which screen governs the status bar's hiding and
 * style, the bar's own window and fade, and scroll-view insets under a navigation bar.
 */
#include <gmock/gmock.h>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIStatusBarWindow.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// Writes each life-cycle callback to a shared log as "<name> <callback>".
class RecordingController : public UIViewController {
  public:
    // log_ is a reference to the fixture's log, so a controller must not be used after its fixture
    // ends.
    RecordingController(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    void viewDidLoad() override { _note("viewDidLoad"); }
    void viewWillAppear(bool) override { _note("willAppear"); }
    void viewDidAppear(bool) override { _note("didAppear"); }
    void viewWillDisappear(bool) override { _note("willDisappear"); }
    void viewDidDisappear(bool) override { _note("didDisappear"); }
    // A null parent marks removal from a container, and the log tells the two cases apart.
    void willMoveToParentViewController(UIViewController* parent) override {
        _note(parent ? "willMoveToParent" : "willMoveToNoParent");
    }
    void didMoveToParentViewController(UIViewController* parent) override {
        _note(parent ? "didMoveToParent" : "didMoveToNoParent");
    }

  private:
    void _note(const std::string& what) { log_.push_back(name_ + " " + what); }

    std::string name_;
    Log& log_;
};

class UIViewControllerTest : public UITest {
  protected:
    // Each controller writes to this fixture's log under the given name.
    std::shared_ptr<RecordingController> controller(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }

    // Shows `root` in a key window and forgets the callbacks that took.
    std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController>& root) {
        // The window covers the main screen's bounds, so its root's view fills the screen.
        auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Clearing here leaves only what the test itself triggers in the log.
        log.clear();
        return window;
    }

    std::function<void()> noting(const std::string& what) {
        return [this, what] { log.push_back(what); };
    }

    Log log;
};

}  // namespace

TEST_F(UIViewControllerTest, TheWindowsRootAppearsWhenTheWindowShows) {
    const auto root = controller("root");
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(root);
    // Setting the root loads its view, but appearance waits until the window is shown.
    EXPECT_THAT(log, ElementsAre("root viewDidLoad"));
    window->makeKeyAndVisible();
    EXPECT_THAT(log, ElementsAre("root viewDidLoad", "root willAppear", "root didAppear"));
    EXPECT_EQ(window, UIApplication::sharedApplication().keyWindow());
    // The root's view becomes a direct subview of the window.
    EXPECT_EQ(window.get(), root->view()->superview());

    log.clear();
    window->setHidden(true);
    EXPECT_THAT(log, ElementsAre("root willDisappear", "root didDisappear"));
}

TEST_F(UIViewControllerTest, FullScreenPresentationAndDismissalSwapTheScreensAfterTheTransition) {
    const auto presenter = controller("A");
    const auto window = show(presenter);
    const auto presented = controller("B");

    // An animated presentation sends both will-callbacks at once. The did-callbacks and the
    // completion wait for the transition.
    presenter->presentViewController(presented, true, noting("presented"));
    EXPECT_THAT(log, ElementsAre("A willDisappear", "B viewDidLoad", "B willAppear"));
    EXPECT_EQ(presenter, presented->presentingViewController());
    // At 0.29 s the log still holds only the three immediate entries. The extra 0.01 s reaches the
    // 0.3 s end, where both did-callbacks and "presented" arrive together.
    advance(0.29);
    EXPECT_EQ(3u, log.size());
    advance(0.01);
    EXPECT_THAT(log, ElementsAre("A willDisappear", "B viewDidLoad", "B willAppear",
                                 "A didDisappear", "B didAppear", "presented"));
    // Once a full-screen presentation ends, the covered screen's view leaves the window.
    EXPECT_EQ(nullptr, presenter->view()->superview());

    // A presented screen presenting nothing asks its presenter to dismiss it.
    log.clear();
    // Even without animation, the presenter's view returns to the window at once. The link to the
    // presented screen stays until the next turn ends the dismissal.
    presented->dismissViewControllerAnimated(false, noting("dismissed"));
    EXPECT_THAT(log, ElementsAre("B willDisappear", "A willAppear"));
    EXPECT_EQ(window.get(), presenter->view()->superview());
    EXPECT_EQ(presented, presenter->presentedViewController());
    advance(0);
    EXPECT_THAT(log, ElementsAre("B willDisappear", "A willAppear", "B didDisappear", "A didAppear",
                                 "dismissed"));
    EXPECT_EQ(nullptr, presenter->presentedViewController());
    EXPECT_EQ(nullptr, presented->presentingViewController());
    EXPECT_EQ(nullptr, presented->view()->superview());
}

TEST_F(UIViewControllerTest, OverCurrentContextLeavesThePresenterWithoutCallbacks) {
    const auto presenter = controller("A");
    const auto window = show(presenter);
    const auto presented = controller("B");
    presented->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;

    // Over current context, A receives no callbacks at all, and its view never leaves the window.
    presenter->presentViewController(presented, false, noting("presented"));
    advance(0);
    presenter->dismissViewControllerAnimated(true, noting("dismissed"));
    // An animated dismissal is over within 0.3 s.
    advance(0.3);
    EXPECT_THAT(log, ElementsAre("B viewDidLoad", "B willAppear", "B didAppear", "presented",
                                 "B willDisappear", "B didDisappear", "dismissed"));
    EXPECT_EQ(window.get(), presenter->view()->superview());
}

TEST_F(UIViewControllerTest, ASecondPresentationIsRefusedAndItsCompletionNeverRuns) {
    const auto presenter = controller("A");
    const auto window = show(presenter);
    presenter->presentViewController(controller("B"), true, noting("first"));
    // Refused during the transition and after it alike.
    presenter->presentViewController(controller("C"), false, noting("during"));
    advance(1);
    // After the transition D is still refused, because B is still presented.
    presenter->presentViewController(controller("D"), false, noting("after"));
    advance(1);
    EXPECT_THAT(log, ElementsAre("A willDisappear", "B viewDidLoad", "B willAppear",
                                 "A didDisappear", "B didAppear", "first"));
}

TEST_F(UIViewControllerTest, PresentingNeedsAWindowAndDismissingNothingStillCompletes) {
    const auto offScreen = controller("A");
    // A has no window, so the presentation does nothing: B never loads and "presented" never runs.
    offScreen->presentViewController(controller("B"), false, noting("presented"));
    // With nothing presented, the dismissal only runs its completion.
    offScreen->dismissViewControllerAnimated(true, noting("dismissed"));
    advance(1);
    EXPECT_THAT(log, ElementsAre("dismissed"));
    EXPECT_EQ(nullptr, offScreen->presentedViewController());
}

TEST_F(UIViewControllerTest, ADismissalAskedForDuringThePresentationWaitsForItsEnd) {
    const auto presenter = controller("A");
    const auto window = show(presenter);
    const auto presented = controller("B");
    presenter->presentViewController(presented, true, noting("presented"));
    // The dismissal is asked for while the animated presentation is still running.
    presenter->dismissViewControllerAnimated(true, noting("dismissed"));
    advance(0.3);
    // Entries 0 to 4 are the presentation's callbacks and entry 5 is its completion. The dismissal
    // starts right after, with "B willDisappear" at 6.
    EXPECT_EQ("presented", log[5]);
    EXPECT_EQ("B willDisappear", log[6]);
    // The queued dismissal then needs its own 0.3 s.
    advance(0.3);
    EXPECT_EQ("dismissed", log.back());
    EXPECT_EQ(nullptr, presenter->presentedViewController());
}

TEST_F(UIViewControllerTest, ADismissalCompletesAfterItsTransitionSoItsCompletionMayPresent) {
    const auto presenter = controller("A");
    const auto window = show(presenter);
    presenter->presentViewController(controller("B"), false, nullptr);
    advance(0);
    const auto next = controller("C");
    // This completion runs after the dismissal ends, so it can present again.
    presenter->dismissViewControllerAnimated(true, [&] {
        log.push_back("dismissed");
        presenter->presentViewController(next, false, noting("presented"));
    });
    advance(0.3);
    // C is already the presented screen once the dismissal has completed.
    EXPECT_EQ(next, presenter->presentedViewController());
    // The new presentation's completion still needs one more turn.
    advance(0);
    EXPECT_EQ("presented", log.back());
    EXPECT_EQ(window.get(), next->view()->superview());
}

TEST_F(UIViewControllerTest, PushAndPopSwapTheTopScreen) {
    const auto root = controller("R");
    const auto navigation = std::make_shared<UINavigationController>(root);
    // The initializer adopts R as a child, so R gets both parent-move callbacks before any window
    // exists.
    EXPECT_THAT(log, ElementsAre("R willMoveToParent", "R didMoveToParent"));
    const auto window = show(navigation);
    const auto pushed = controller("P");

    // A push sends will-callbacks and the new top's didMoveToParent at once. topViewController
    // changes before the animation ends.
    navigation->pushViewController(pushed, true);
    EXPECT_THAT(log, ElementsAre("P willMoveToParent", "R willDisappear", "P viewDidLoad",
                                 "P willAppear", "P didMoveToParent"));
    EXPECT_EQ(pushed, navigation->topViewController());
    EXPECT_EQ(navigation, pushed->navigationController());
    advance(UIScreenTransition::kNavigationDuration);
    // Only the last two entries arrive when the push animation ends.
    EXPECT_THAT(std::vector(log.end() - 2, log.end()),
                ElementsAre("R didDisappear", "P didAppear"));
    EXPECT_EQ(nullptr, root->view()->superview());

    log.clear();
    // popViewControllerAnimated returns the screen it removed and updates viewControllers at once.
    EXPECT_EQ(pushed, navigation->popViewControllerAnimated(false));
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(root));
    EXPECT_THAT(log, ElementsAre("P willDisappear", "P willMoveToNoParent", "R willAppear"));
    advance(0);
    // The pop's remaining callbacks follow its three immediate entries on the next turn.
    EXPECT_THAT(std::vector(log.begin() + 3, log.end()),
                ElementsAre("P didMoveToNoParent", "P didDisappear", "R didAppear"));
    // The root is never popped, and the call returns null.
    EXPECT_EQ(nullptr, navigation->popViewControllerAnimated(false));
}

TEST_F(UIViewControllerTest, TheNavigationsOwnCallbacksReachOnlyItsTopScreen) {
    const auto root = controller("R");
    const auto navigation = std::make_shared<UINavigationController>(root);
    navigation->pushViewController(controller("P"), false);
    advance(0);
    log.clear();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Only the top screen P loads and appears when the window shows. R, under it, gets no
    // callbacks.
    EXPECT_THAT(log, ElementsAre("P viewDidLoad", "P willAppear", "P didAppear"));
}

TEST_F(UIViewControllerTest, ChildrenGetTheirCallbacksFromTheirParentAndTheWindow) {
    const auto parent = controller("parent");
    const auto window = show(parent);
    const auto child = controller("child");

    // addChildViewController sends willMoveToParent by itself. The did-callback is sent by hand
    // below.
    parent->addChildViewController(child);
    // Adding the child's view under a parent on screen loads the child and makes it appear.
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_THAT(log, ElementsAre("child willMoveToParent", "child viewDidLoad", "child willAppear",
                                 "child didAppear", "child didMoveToParent"));

    log.clear();
    parent->presentViewController(controller("modal"), false);
    advance(0);
    // Covering the parent passes each appearance step to the child right after the parent.
    EXPECT_THAT(log, ElementsAre("parent willDisappear", "child willDisappear", "modal viewDidLoad",
                                 "modal willAppear", "parent didDisappear", "child didDisappear",
                                 "modal didAppear"));

    log.clear();
    parent->dismissViewControllerAnimated(false);
    advance(0);
    log.clear();
    // Leaving a parent is done in three steps by hand. Each step logs one phase, with the
    // disappear callbacks coming from removing the view.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_THAT(log, ElementsAre("child willMoveToNoParent", "child willDisappear",
                                 "child didDisappear", "child didMoveToNoParent"));
    EXPECT_THAT(parent->childViewControllers(), IsEmpty());
    EXPECT_EQ(nullptr, child->parentViewController());
}

TEST_F(UIViewControllerTest, AppearanceSentByHandAlwaysArrives) {
    const auto screen = controller("S");
    const auto window = show(screen);
    // S is already visible, yet hand-sent callbacks are not filtered out.
    screen->beginAppearanceTransition(true, true);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(false, true);
    screen->endAppearanceTransition();
    EXPECT_THAT(log,
                ElementsAre("S willAppear", "S didAppear", "S willDisappear", "S didDisappear"));
}

TEST_F(UIViewControllerTest, DismissingAMiddleScreenTakesDownWhatItPresents) {
    const auto a = controller("A");
    const auto window = show(a);
    const auto b = controller("B");
    const auto c = controller("C");
    a->presentViewController(b, false);
    advance(0);
    b->presentViewController(c, false);
    advance(0);
    log.clear();

    // Dismissing from A takes down both B and C.
    a->dismissViewControllerAnimated(false, noting("dismissed"));
    advance(0);
    // B, covered by C, has disappeared already.
    EXPECT_THAT(log, ElementsAre("C willDisappear", "C didDisappear", "A willAppear", "A didAppear",
                                 "dismissed"));
    EXPECT_EQ(nullptr, c->view()->superview());
    // B's link to C is cleared too, not only A's link to B.
    EXPECT_EQ(nullptr, b->presentedViewController());
}

namespace {

// A controller that hides the status bar, captures its appearance when asked to, and says
// whether its scroll view adjusts for bars.
class StatusBarController : public UIViewController {
  public:
    // hides sets prefersStatusBarHidden, and captures sets
    // modalPresentationCapturesStatusBarAppearance.
    StatusBarController(bool hides, bool captures) : hides_(hides), captures_(captures) {}
    bool prefersStatusBarHidden() const override { return hides_; }
    bool modalPresentationCapturesStatusBarAppearance() const override { return captures_; }

  private:
    bool hides_;
    bool captures_;
};

// name becomes the test's name through the instantiation's name generator. hiddenWhilePresented is
// the expected state of the bar while the presentation is on screen.
struct StatusBarCase {
    const char* name;
    UIModalPresentationStyle style;
    bool captures;
    bool hiddenWhilePresented;
    // The controller is presented as the root of a navigation controller.
    bool inNavigation = false;
};

class UIViewControllerStatusBarTest : public UIViewControllerTest,
                                      public testing::WithParamInterface<StatusBarCase> {};

}  // namespace

// The presented controller governs the status bar when it is full screen or captures it; after
// the dismissal the screen underneath governs again.
TEST_P(UIViewControllerStatusBarTest, ThePresentedControllerGovernsWhenFullScreenOrCapturing) {
    // The root keeps the bar shown and the page hides it, so a hidden bar means the page governs.
    const auto root = std::make_shared<StatusBarController>(false, false);
    const auto window = show(root);
    const auto page = std::make_shared<StatusBarController>(true, GetParam().captures);
    const std::shared_ptr<UIViewController> presented =
        GetParam().inNavigation ? std::static_pointer_cast<UIViewController>(
                                      std::make_shared<UINavigationController>(page))
                                : page;
    // When wrapped, the style is set on the navigation controller, not on the page.
    presented->modalPresentationStyle = GetParam().style;
    root->presentViewController(presented, false);
    advance(0);
    EXPECT_EQ(GetParam().hiddenWhilePresented,
              UIApplication::sharedApplication().isStatusBarHidden());
    presented->dismissViewControllerAnimated(false);
    advance(0);
    EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
}

// The screen a dismissal uncovers governs the status bar as soon as the dismissal begins, as the
// leaving screen slides away, not once it has gone.
TEST_F(UIViewControllerTest, TheUncoveredScreenGovernsTheStatusBarAsTheDismissalBegins) {
    const auto& application = UIApplication::sharedApplication();
    // Both polarities are run, so a bar that merely keeps its state or default cannot pass.
    for (const bool rootHides : {false, true}) {
        SCOPED_TRACE(rootHides);
        const auto root = std::make_shared<StatusBarController>(rootHides, false);
        const auto window = show(root);
        const auto page = std::make_shared<StatusBarController>(!rootHides, false);
        root->presentViewController(page, false);
        advance(0);
        ASSERT_EQ(application.isStatusBarHidden(), !rootHides);

        // The root's preference applies as soon as an animated dismissal starts.
        page->dismissViewControllerAnimated(true);
        EXPECT_EQ(application.isStatusBarHidden(), rootHides) << "as the dismissal begins";
        // A status-bar update from the leaving page does not bring its preference back.
        page->setNeedsStatusBarAppearanceUpdate();
        EXPECT_EQ(application.isStatusBarHidden(), rootHides) << "the leaving screen asks again";
        advance(1);
        EXPECT_EQ(application.isStatusBarHidden(), rootHides) << "once it has gone";
    }
}

// Full screen lets the page govern even without capturing. Over current context, it governs only
// when it captures. Each navigation-wrapped case is expected to match its unwrapped counterpart,
// following the page's captures flag.
INSTANTIATE_TEST_SUITE_P(
    Presentations, UIViewControllerStatusBarTest,
    testing::Values(StatusBarCase{"FullScreen", UIModalPresentationStyle::FullScreen, false, true},
                    StatusBarCase{"OverCurrentContext",
                                  UIModalPresentationStyle::OverCurrentContext, false, false},
                    StatusBarCase{"OverCurrentContextCapturing",
                                  UIModalPresentationStyle::OverCurrentContext, true, true},
                    StatusBarCase{"OverFullScreenCapturing",
                                  UIModalPresentationStyle::OverFullScreen, true, true},
                    StatusBarCase{"TopOfANavigationOverCurrentContext",
                                  UIModalPresentationStyle::OverCurrentContext, false, false, true},
                    StatusBarCase{"TopOfANavigationOverCurrentContextCapturing",
                                  UIModalPresentationStyle::OverCurrentContext, true, true, true}),
    [](const testing::TestParamInfo<StatusBarCase>& info) { return info.param.name; });

// A navigation controller lets its top controller say whether the status bar hides, from the
// moment it becomes the top.
TEST_F(UIViewControllerTest, ANavigationControllerAsksItsTopControllerAboutTheStatusBar) {
    const auto& application = UIApplication::sharedApplication();
    // The root hides the bar, so the bar starts hidden.
    const auto navigation = std::make_shared<UINavigationController>(
        std::make_shared<StatusBarController>(true, false));
    const auto window = show(navigation);
    EXPECT_TRUE(application.isStatusBarHidden());

    // The pushed screen governs from the start of the animated push.
    navigation->pushViewController(std::make_shared<StatusBarController>(false, false), true);
    EXPECT_FALSE(application.isStatusBarHidden()) << "as the push begins";
    advance(1);
    // The pop hands control back to the root as soon as it starts.
    navigation->popViewControllerAnimated(true);
    EXPECT_TRUE(application.isStatusBarHidden()) << "as the pop begins";
    advance(1);
    // Replacing the whole stack without animation hands control to the new top at once.
    navigation->setViewControllers({std::make_shared<StatusBarController>(false, false)}, false);
    EXPECT_FALSE(application.isStatusBarHidden());
}

namespace {

// A controller of a dark screen.
class LightContentController : public UIViewController {
  public:
    UIStatusBarStyle preferredStatusBarStyle() const override {
        return UIStatusBarStyle::LightContent;
    }
};

}  // namespace

// The status bar is drawn in a window of its own over the app's, in the style the screen on top
// asks for, and goes while that screen hides it or a phone is turned.
TEST_F(UIViewControllerTest, TheStatusBarShowsOverTheAppInTheTopScreensStyle) {
    auto& application = UIApplication::sharedApplication();
    // Before anything shows, there may be no bar window at all, so the test checks both that it is
    // null and that it is hidden.
    EXPECT_FALSE(application.statusBarWindow() && !application.statusBarWindow()->isHidden())
        << "nothing shows before the app does";
    const auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<LightContentController>());
    const auto window = show(navigation);
    const auto bar = application.statusBarWindow();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isHidden());
    // The bar spans the screen's full width and is 20 points tall.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 20));
    EXPECT_EQ(bar->style, UIStatusBarStyle::LightContent);
    EXPECT_THAT(application.windows(), ElementsAre(window)) << "not one of the app's windows";
    // screenWindows lists the app's window and the bar in that order, while windows() leaves the
    // bar out.
    EXPECT_THAT(application.screenWindows(), ElementsAre(window, bar));
    // The point (10, 10) lies inside the bar's frame, yet the hit test lands in the app's window.
    EXPECT_TRUE(application.hitTest({10, 10})->isDescendantOfView(window.get()))
        << "touches under it reach the app";

    // A full-screen player hides it; back from it, it shows again.
    const auto player = std::make_shared<StatusBarController>(true, false);
    // A full-screen presentation of a screen that hides the bar takes it away. Dismissing it
    // restores the navigation top's light style.
    navigation->presentViewController(player, false);
    advance(0);
    EXPECT_TRUE(bar->isHidden());
    player->dismissViewControllerAnimated(false);
    advance(0);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->style, UIStatusBarStyle::LightContent);
}

namespace {

// A screen that hides the status bar when told to, fading it.
class FadingController : public UIViewController {
  public:
    // The test flips this flag, then asks for an update to apply it.
    bool hides = false;
    bool prefersStatusBarHidden() const override { return hides; }
    UIStatusBarAnimation preferredStatusBarUpdateAnimation() const override {
        return UIStatusBarAnimation::Fade;
    }
};

}  // namespace

// The status bar fades out and in over its fade's time when the screen governing it asks for a
// fade; turning back part-way, it starts from where it is drawn.
TEST_F(UIViewControllerTest, TheStatusBarFadesWhenItsScreenAsks) {
    const auto& application = UIApplication::sharedApplication();
    const auto screen = std::make_shared<FadingController>();
    const auto window = show(screen);
    const auto bar = application.statusBarWindow();
    ASSERT_TRUE(bar);
    // This reads the presentation layer's opacity, so it gives the value drawn mid-fade rather
    // than the target.
    const auto drawn = [&] { return bar->layer()->presentation().opacity; };
    const auto tell = [&](bool hides) {
        screen->hides = hides;
        screen->setNeedsStatusBarAppearanceUpdate();
    };

    // Hiding with a fade leaves the bar on screen until the fade ends.
    tell(true);
    EXPECT_FALSE(bar->isHidden()) << "still drawn as it fades";
    advance(UIStatusBarWindow::kFadeDuration / 2);
    EXPECT_GT(drawn(), 0.2);
    EXPECT_LT(drawn(), 0.8);
    // By 1.5 fade durations the fade-out is over and the bar is hidden.
    advance(UIStatusBarWindow::kFadeDuration);
    EXPECT_TRUE(bar->isHidden());

    // Showing unhides the bar at once, starting from an opacity near 0.
    tell(false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_LT(drawn(), 0.05);
    advance(UIStatusBarWindow::kFadeDuration / 2);
    const float halfway = drawn();
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.8);
    // Reversing mid-fade starts the new fade from the drawn opacity, with no jump.
    tell(true);
    EXPECT_NEAR(drawn(), halfway, 0.01) << "the fade turns back from where it is";
    advance(UIStatusBarWindow::kFadeDuration / 2);
    EXPECT_LT(drawn(), halfway);
    tell(false);
    // Re-showing cancels the turned-back fade-out, so its end hides nothing and opacity settles at
    // 1.
    advance(UIStatusBarWindow::kFadeDuration * 2);
    EXPECT_FALSE(bar->isHidden()) << "the fade out that was turned back hides nothing";
    EXPECT_EQ(drawn(), 1);
}

namespace {

// A screen whose view is a scroll view.
class ListController : public UIViewController {
  public:
    explicit ListController(bool adjusts) : adjusts_(adjusts) {}
    // The view is a scroll view, which the static_cast in list() relies on.
    void loadView() override { setView(std::make_shared<UIScrollView>(CGRectZero)); }
    bool automaticallyAdjustsScrollViewInsets() const override { return adjusts_; }
    UIScrollView& list() { return static_cast<UIScrollView&>(*view()); }

  private:
    bool adjusts_;
};

}  // namespace

TEST_F(UIViewControllerTest, AShownNavigationBarInsetsTheScrollViewOfAScreenThatAdjusts) {
    const auto adjusting = std::make_shared<ListController>(true);
    const auto keeping = std::make_shared<ListController>(false);
    const auto navigation = std::make_shared<UINavigationController>(adjusting);
    const auto window = show(navigation);
    // The adjusting screen under a shown bar gets both the content inset and the indicator inset
    // set to the bar's height.
    EXPECT_EQ(UINavigationController::kNavigationBarHeight, adjusting->list().contentInset.top);
    EXPECT_EQ(UINavigationController::kNavigationBarHeight,
              adjusting->list().scrollIndicatorInsets.top);

    navigation->pushViewController(keeping, false);
    // The pushed screen that does not adjust keeps a zero top inset.
    EXPECT_EQ(0, keeping->list().contentInset.top);

    // With the bar hidden, nothing covers the screens: no inset.
    const auto hiddenBar =
        std::make_shared<UINavigationController>(std::make_shared<ListController>(true));
    // The bar is hidden before the push.
    hiddenBar->setNavigationBarHidden(true, false);
    const auto next = std::make_shared<ListController>(true);
    hiddenBar->pushViewController(next, false);
    // Asking for the view loads the navigation controller without a window, so the pushed screen
    // gets its insets. It gets none because the bar is hidden.
    hiddenBar->view();
    EXPECT_EQ(0, next->list().contentInset.top);
}
