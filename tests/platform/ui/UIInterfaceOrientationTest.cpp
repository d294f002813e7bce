/*
 * Tests how the interface orientation is chosen from the mask of the topmost full-screen
 * controller in the main window, and how windows, views, the keyboard and hit testing follow a
 * turn. TurningController reports a fixed mask and logs size transitions, appearances and layouts
 * with its view's size at that moment, so a test can check what a controller was told and when. A
 * table-driven test installs a device profile for each case and stacks presentations, giving each
 * one second to animate. It then checks the orientation and frames before and after dismissing the
 * topmost one. Other tests cover a portrait screen held upright under a landscape player, sheet
 * windows at a higher level, turning by hand, and keyboard frames.
 */
#include <cmath>
#include <numbers>
#include <string>

#include <gmock/gmock.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using enum UIInterfaceOrientation;

// Both upright orientations, for screens that must stay portrait.
constexpr auto kPortraits =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown;
constexpr auto kLandscapes = UIInterfaceOrientationMaskLandscape;

// A screen with the orientations it is given, noting each size change it is told of and the
// size its view has at each layout.
class TurningController : public UIViewController {
  public:
    explicit TurningController(UIInterfaceOrientationMask mask) : mask_(mask) {}

    UIInterfaceOrientationMask supportedInterfaceOrientations() const override { return mask_; }
    void viewWillTransitionToSize(CGSize size) override {
        // Logs the target size together with the bounds the view has before the base class handles
        // the transition, e.g. "willTransition 667x375 from 375x667".
        log.push_back(sized("willTransition", size) + " from " + sized("", view()->bounds().size));
        UIViewController::viewWillTransitionToSize(size);
    }
    void viewWillAppear(bool) override {
        // Records the size the view has as it appears, which shows whether it was resized before
        // appearing.
        log.push_back(sized("willAppear", view()->bounds().size));
    }
    void viewWillLayoutSubviews() override {
        // Only logs and places nothing, so each entry shows the bounds the controller's view was
        // given at that layout pass.
        log.push_back(sized("layout", view()->bounds().size));
    }

    std::vector<std::string> log;

  private:
    static std::string sized(const std::string& what, CGSize size) {
        // Formats "label WxH" with sizes truncated to whole points; an empty label gives just
        // "WxH", as the "from" part of a transition entry needs.
        return what + (what.empty() ? "" : " ") + std::to_string(int(size.width)) + "x" +
               std::to_string(int(size.height));
    }

    UIInterfaceOrientationMask mask_;
};

DeviceProfile device(UIUserInterfaceIdiom idiom, UIInterfaceOrientation orientation) {
    // Starts from the upright profile for the idiom, then turns it to the orientation the case
    // starts in.
    const DeviceProfile upright =
        idiom == UIUserInterfaceIdiom::Pad ? DeviceProfile::pad() : DeviceProfile::phone();
    return upright.turnedTo(orientation);
}

class UIInterfaceOrientationTest : public UITest {
  protected:
    std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController>& root,
                                   UIWindowLevel level = UIWindowLevelNormal) {
        // Sized from the main screen's current bounds, so a device profile must be installed
        // before this is called for the window to match it.
        auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->windowLevel = level;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return window;
    }

    static UIInterfaceOrientation orientation() {
        // The orientation the application currently reports, which every check below compares
        // against.
        return UIApplication::sharedApplication().interfaceOrientation();
    }
};

struct Presented {
    UIModalPresentationStyle style;
    UIInterfaceOrientationMask mask;
};

// One row of the table: the device, the starting orientation, the root's mask, the presentations
// in order, the expected orientation with all of them up, and the expected orientation after the
// topmost is dismissed.
struct OrientationCase {
    const char* name;
    UIUserInterfaceIdiom idiom;
    UIInterfaceOrientation start;
    UIInterfaceOrientationMask rootMask;
    // Each presented over the one before.
    std::vector<Presented> presentations;
    // With every presentation up and its animation run.
    UIInterfaceOrientation shown;
    // Once the topmost presentation is dismissed.
    UIInterfaceOrientation afterDismissal;
};

}  // namespace

TEST_F(UIInterfaceOrientationTest, TheTopFullScreenControllerOfTheMainWindowDecides) {
    using enum UIModalPresentationStyle;
    constexpr auto phone = UIUserInterfaceIdiom::Phone;
    constexpr auto pad = UIUserInterfaceIdiom::Pad;
    // Example: in "a context stack over a player follows it", the full-screen landscape player
    // decides landscape right. The over-current-context portrait screen above it does not decide,
    // so landscape right holds while it is shown and after it is dismissed, because the player is
    // still up.
    const OrientationCase cases[] = {
        {"a phone root keeps the phone upright",
         phone,
         Portrait,
         kPortraits,
         {},
         Portrait,
         Portrait},
        {"a pad root turns the pad to landscape right",
         pad,
         Portrait,
         kLandscapes,
         {},
         LandscapeRight,
         LandscapeRight},
        {"a root allowing the orientation leaves it",
         pad,
         Portrait,
         UIInterfaceOrientationMaskAll,
         {},
         Portrait,
         Portrait},
        {"the other landscape is kept",
         phone,
         LandscapeLeft,
         kLandscapes,
         {},
         LandscapeLeft,
         LandscapeLeft},
        {"a phone never turns upside down",
         phone,
         Portrait,
         UIInterfaceOrientationMaskPortraitUpsideDown,
         {},
         Portrait,
         Portrait},
        {"a landscape player turns a phone and back",
         phone,
         Portrait,
         kPortraits,
         {{FullScreen, kLandscapes}},
         LandscapeRight,
         Portrait},
        {"over the full screen decides too",
         phone,
         Portrait,
         kPortraits,
         {{OverFullScreen, kLandscapes}},
         LandscapeRight,
         Portrait},
        {"over the current context follows",
         phone,
         Portrait,
         kPortraits,
         {{OverCurrentContext, kLandscapes}},
         Portrait,
         Portrait},
        {"in the current context follows",
         phone,
         Portrait,
         kPortraits,
         {{CurrentContext, kLandscapes}},
         Portrait,
         Portrait},
        {"a page sheet decides",
         phone,
         Portrait,
         kPortraits,
         {{PageSheet, kLandscapes}},
         LandscapeRight,
         Portrait},
        {"a portrait screen over a pad turns it upright and back",
         pad,
         LandscapeLeft,
         kLandscapes,
         {{FullScreen, kPortraits}},
         Portrait,
         LandscapeRight},
        {"a landscape-right screen turns a pad from left to right",
         pad,
         LandscapeLeft,
         kLandscapes,
         {{FullScreen, UIInterfaceOrientationMaskLandscapeRight}},
         LandscapeRight,
         LandscapeRight},
        {"a player over a stack over the context",
         phone,
         Portrait,
         kPortraits,
         {{OverCurrentContext, kPortraits}, {FullScreen, kLandscapes}},
         LandscapeRight,
         Portrait},
        {"a context stack over a player follows it",
         phone,
         Portrait,
         kPortraits,
         {{FullScreen, kLandscapes}, {OverCurrentContext, kPortraits}},
         LandscapeRight,
         LandscapeRight},
        {"a portrait screen over a player turns the phone back",
         phone,
         Portrait,
         kPortraits,
         {{FullScreen, kLandscapes}, {FullScreen, kPortraits}},
         Portrait,
         LandscapeRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before show() makes the window, since the window takes its frame from the main
        // screen's bounds.
        DeviceProfile::install(device(c.idiom, c.start));
        const auto root = std::make_shared<TurningController>(c.rootMask);
        const auto window = show(root);
        std::shared_ptr<UIViewController> top = root;
        for (const auto& presented : c.presentations) {
            auto next = std::make_shared<TurningController>(presented.mask);
            next->modalPresentationStyle = presented.style;
            // Each screen is presented from the one on top, and its animation gets one second
            // before the next is stacked on it.
            top->presentViewController(next, true);
            advance(1);
            top = next;
        }
        EXPECT_EQ(c.shown, orientation());
        // The window and the topmost view must both match the screen's bounds, which swap width
        // and height with the orientation.
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), window->frame());
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), top->view()->frame());

        if (!c.presentations.empty()) {
            top->dismissViewControllerAnimated(true);
            // Checked at once and again after the animation: the orientation settles as the
            // dismissal starts, not when it ends.
            EXPECT_EQ(c.afterDismissal, orientation()) << "as the dismissal begins";
            advance(1);
            EXPECT_EQ(c.afterDismissal, orientation());
            // The root fills the screen again when it takes its orientation; under a player
            // still up, it keeps the size it takes.
            const bool takes = c.rootMask & UIInterfaceOrientationMaskOf(c.afterDismissal);
            const CGSize screen = UIScreen::mainScreen()->bounds().size;
            const CGSize kept = {screen.height, screen.width};
            EXPECT_EQ(takes ? screen : kept, root->view()->bounds().size);
        }
        // Hidden so this case's window plays no part in the next case.
        window->setHidden(true);
    }
}

namespace {

// Where `view` stands: its size, its place on the screen and how far it is turned clockwise,
// in whole points and degrees.
std::string standing(const UIView& view) {
    // The turn is read as atan2(b, a) of the affine transform, giving the rotation in degrees
    // between -180 and 180.
    const auto whole = [](CGFloat value) { return std::to_string(std::lround(value)); };
    const CGAffineTransform turn = view.transform();
    const CGRect frame = view.frame();
    // e.g. "375x667 at 0,0 667x375 turned -90": the bounds stay portrait while the frame on the
    // screen is landscape.
    return whole(view.bounds().size.width) + "x" + whole(view.bounds().size.height) + " at " +
           whole(frame.origin.x) + "," + whole(frame.origin.y) + " " + whole(frame.size.width) +
           "x" + whole(frame.size.height) + " turned " +
           whole(std::atan2(turn.b, turn.a) * 180 / std::numbers::pi);
}

}  // namespace

TEST_F(UIInterfaceOrientationTest, APortraitScreenUnderALandscapePlayerKeepsItsLayoutUpright) {
    const auto root = std::make_shared<TurningController>(kPortraits);
    const auto child = std::make_shared<TurningController>(kPortraits);
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    const auto window = show(root);
    // Laid out first and logs cleared, so the checks below see only what the presentation causes.
    window->layoutIfNeeded();
    root->log.clear();
    child->log.clear();

    const auto player = std::make_shared<TurningController>(kLandscapes);
    root->presentViewController(player, true);
    // Checked before any time passes: the player is loaded, appears and is laid out at the
    // landscape size at the moment it is presented.
    EXPECT_THAT(player->log, ElementsAre("willAppear 667x375", "layout 667x375"))
        << "the player's view loads, appears and is laid out in landscape";
    EXPECT_EQ((CGRect{0, 0, 667, 375}), UIScreen::mainScreen()->bounds());
    // The list is neither told of the turn nor laid out in landscape: it stands upright on the
    // device, turned a quarter anticlockwise on the landscape-right screen, as the player slides
    // up over it.
    for (const double step : {0.0, 0.03, 0.15, 0.27}) {
        // The first pass checks before time moves; each later pass advances 0.03 s, and the step
        // value only labels the trace.
        advance(step == 0 ? 0 : 0.03);
        SCOPED_TRACE(step);
        EXPECT_EQ("375x667 at 0,0 667x375 turned -90", standing(*root->view()));
        EXPECT_EQ("375x667 at 0,0 375x667 turned 0", standing(*child->view()));
    }
    advance(1);
    // Even after the player settles, neither the root nor its child has been told of a size change
    // or laid out.
    EXPECT_THAT(root->log, IsEmpty());
    EXPECT_THAT(child->log, IsEmpty());

    // Turned to the other landscape, the list turns the other way, still upright on the device.
    ASSERT_TRUE(UIApplication::sharedApplication().turnInterfaceTo(LandscapeLeft));
    EXPECT_EQ("375x667 at 0,0 667x375 turned 90", standing(*root->view()));

    // Closing, the interface turns back at once: the list is upright as it was, and the player
    // slides down the screen as it stands, turned, over it.
    player->log.clear();
    player->dismissViewControllerAnimated(true);
    // The orientation is back to portrait as soon as the dismissal begins, before any frame of the
    // animation runs.
    EXPECT_EQ(Portrait, orientation());
    EXPECT_THAT(player->log, IsEmpty()) << "the player leaves as it is, in landscape";
    EXPECT_THAT(root->log, ElementsAre("willAppear 375x667"))
        << "nothing to tell and nothing to lay out";
    // Starts at -1 so the first frame passes the "moving down" check; after that, each frame's
    // offset must be at or below the one before.
    CGFloat top = -1;
    for (int frame = 0; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ("375x667 at 0,0 375x667 turned 0", standing(*root->view()));
        // The presentation layer holds the values drawn mid-animation: an m12 of plus or minus 1
        // means a quarter turn, and m42 is the vertical translation.
        const auto drawn = player->view()->layer()->presentation();
        EXPECT_NEAR(std::abs(drawn.transform.m12), 1, 1e-9) << "turned a quarter";
        EXPECT_GE(drawn.transform.m42, top) << "moving down";
        top = drawn.transform.m42;
        advance(0.03);
    }
    // After nine frames of 0.03 s the player has moved down from where it started.
    EXPECT_GT(top, 0);
    advance(1);
    EXPECT_THAT(root->log, ElementsAre("willAppear 375x667"));
    EXPECT_EQ("375x667 at 0,0 375x667 turned 0", standing(*root->view()));
    // The root's autoresizing is back to flexible width and height, so its size follows its
    // window's again.
    EXPECT_EQ(root->view()->autoresizingMask,
              UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight)
        << "it follows its window again";
}

TEST_F(UIInterfaceOrientationTest, SheetWindowsFollowButWhatTheyPresentDecides) {
    const auto root = std::make_shared<TurningController>(kPortraits);
    const auto main = show(root);
    const auto sheetRoot = std::make_shared<TurningController>(kLandscapes);
    // Made key last at level 20, the sheet's window is the key window, yet the orientation still
    // follows the main window's root.
    const auto sheet = show(sheetRoot, 20);
    EXPECT_EQ(Portrait, orientation()) << "a sheet's window does not decide";
    EXPECT_EQ(sheet, UIApplication::sharedApplication().keyWindow());

    // The main window's player turns the sheet's window with it.
    root->presentViewController(std::make_shared<TurningController>(kLandscapes), false);
    EXPECT_EQ(LandscapeRight, orientation());
    // The sheet's window and its root view take the landscape bounds along with the main window.
    EXPECT_EQ((CGRect{0, 0, 667, 375}), sheet->frame());
    EXPECT_EQ((CGRect{0, 0, 667, 375}), sheetRoot->view()->frame());
    advance(0);
    root->dismissViewControllerAnimated(false);
    advance(0);
    EXPECT_EQ(Portrait, orientation());

    // A player presented from the sheet decides, as it fills the screen.
    const auto player = std::make_shared<TurningController>(kLandscapes);
    // Presented from the sheet's root, the full-screen player decides, and the main window is
    // resized to landscape too.
    sheetRoot->presentViewController(player, false);
    EXPECT_EQ(LandscapeRight, orientation());
    EXPECT_EQ((CGRect{0, 0, 667, 375}), main->frame());
    advance(0);
    player->dismissViewControllerAnimated(false);
    advance(0);
    EXPECT_EQ(Portrait, orientation());
}

TEST_F(UIInterfaceOrientationTest, TurningByHandStaysWithinTheAllowedOrientations) {
    DeviceProfile::install(DeviceProfile::pad());
    const auto window = show(std::make_shared<TurningController>(kLandscapes));
    auto& application = UIApplication::sharedApplication();
    // The application's supported orientations come from the visible root's mask.
    EXPECT_EQ(kLandscapes, application.supportedInterfaceOrientations());

    EXPECT_TRUE(application.turnInterfaceTo(LandscapeLeft));
    EXPECT_EQ(LandscapeLeft, orientation());
    // The pad's landscape bounds, 1024x768, with the window following them.
    EXPECT_EQ((CGRect{0, 0, 1024, 768}), window->frame());
    // Portrait is outside the landscape mask, so the turn is refused and the orientation stays as
    // it was.
    EXPECT_FALSE(application.turnInterfaceTo(Portrait));
    EXPECT_EQ(LandscapeLeft, orientation());

    DeviceProfile::install(DeviceProfile::phone());
    const auto phone = show(std::make_shared<TurningController>(UIInterfaceOrientationMaskAll));
    // The pad window is hidden after the phone window is shown, so only the all-orientation phone
    // root counts, and the phone drops upside down from it.
    window->setHidden(true);
    EXPECT_EQ(UIInterfaceOrientationMaskAllButUpsideDown,
              application.supportedInterfaceOrientations())
        << "the phone leaves out upside down";
}

TEST_F(UIInterfaceOrientationTest, TheKeyboardAndTouchesFollowTheTurn) {
    const auto root = std::make_shared<TurningController>(kPortraits);
    const auto window = show(root);
    const auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
    root->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The keyboard gets a second to finish showing before the observer is added, so only the show
    // caused by the turn is recorded.
    advance(1);
    std::vector<CGRect> shown;
    const auto observation = NSNotificationCenter::defaultCenter().observe(
        UIKeyboardWillShowNotification, nullptr, [&](const NSNotification& note) {
            shown.push_back(CGRectValue(note.userInfo.at(UIKeyboardFrameEndUserInfoKey)));
        });

    const auto player = std::make_shared<TurningController>(kLandscapes);
    // A control held to the right edge, as the player's are.
    const auto corner = std::make_shared<UIView>(CGRectMake(335, 627, 40, 40));
    corner->autoresizingMask =
        UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin;
    player->view()->addSubview(corner);
    root->presentViewController(player, false);
    // Exactly one show notification for the turn: the keyboard spans the landscape width and sits
    // on the bottom edge, its top at 375 less its height of 162 + 32.
    EXPECT_THAT(shown, ElementsAre(CGRectMake(0, 375 - 162 - 32, 667, 162 + 32)));
    // The shared keyboard's frame matches the last announced end frame.
    EXPECT_EQ(UIKeyboard::shared().frame(), shown.back());

    advance(1);
    EXPECT_EQ(corner, UIApplication::sharedApplication().hitTest({647, 355}));
}
