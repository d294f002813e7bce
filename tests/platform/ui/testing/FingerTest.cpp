/*
 * Drives the test finger against the fixture's scene: taps on views or at points go through hit
 * testing and record the actions they trigger, refused taps report why and record nothing, and
 * drags move whichever scroll view scrolls in the drag's direction. Each call returns an outcome
 * telling whether the touch was delivered, refused, or found no view or no responder. Drag tests
 * run on a manual clock, advanced so the moves play out, and reset the main run loop at the end.
 */
#include "platform/ui/testing/Finger.h"

#include <functional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include "tests/platform/ui/testing/UITestingFixture.h"

using FingerTest = UITestingFixture;

// A delivered tap sends both events in order and leaves the button unhighlighted once the finger
// lifts.
TEST_F(FingerTest, TappingAButtonSendsTouchDownThenTouchUpInside) {
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapView(*play_));
    EXPECT_EQ((std::vector<std::string>{"touch down", "touch up inside"}), recorder_->actions);
    EXPECT_FALSE(play_->isHighlighted());
}

TEST_F(FingerTest, APointGoesThroughHitTesting) {
    // The title label takes no touches: its button does.
    const CGPoint onTitle = play_->titleLabel()->convertPointToView({2, 2}, nullptr);
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapAtPoint(onTitle));
    // Each tap on the button records two actions, touch down and touch up inside.
    EXPECT_EQ(2u, recorder_->actions.size());
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapView(*play_->titleLabel()));
    EXPECT_EQ(4u, recorder_->actions.size());

    EXPECT_EQ(TapOutcome::Delivered, Finger::tapAtPoint({50, 230}));
    EXPECT_EQ("tapped", recorder_->actions.back());
    EXPECT_EQ(CGPointMake(30, 30), recorder_->tapLocation);  // in the panel's coordinates

    // The first point finds a view that takes no tap; the second finds no view at all.
    EXPECT_EQ(TapOutcome::NothingResponded, Finger::tapAtPoint({300, 600}));
    EXPECT_EQ(TapOutcome::NothingThere, Finger::tapAtPoint({500, 900}));
    // 2 + 2 button actions + 1 recognizer tap; the two refused points add nothing.
    EXPECT_EQ(5u, recorder_->actions.size());
}

TEST_F(FingerTest, RefusedTapsSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        TapOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { play_->setHidden(true); }, TapOutcome::Hidden},
        {"superview hidden", [&] { window_->setHidden(true); }, TapOutcome::Hidden},
        {"transparent", [&] { play_->setAlpha(0.005); }, TapOutcome::Transparent},
        {"disabled", [&] { play_->setEnabled(false); }, TapOutcome::Disabled},
        {"ignoring", [] { UIApplication::sharedApplication().beginIgnoringInteractionEvents(); },
         TapOutcome::IgnoringInteraction},
        {"covered",
         [&] {
             auto cover = std::make_shared<UIView>(CGRect{{0, 90}, {375, 80}});
             window_->addSubview(cover);
         },
         TapOutcome::Covered},
        {"off screen", [&] { play_->removeFromSuperview(); }, TapOutcome::NotOnScreen},
    };
    // Tearing down and setting up again gives each case a fresh scene, so an earlier case's
    // hidden, removed or covering view cannot affect the next.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(c.outcome, Finger::tapView(*play_)) << c.name;
        EXPECT_TRUE(recorder_->actions.empty()) << c.name;
    }
}

TEST_F(FingerTest, IgnoringInteractionNestsAndRefusesPointsToo) {
    auto& application = UIApplication::sharedApplication();
    application.beginIgnoringInteractionEvents();
    application.beginIgnoringInteractionEvents();
    application.endIgnoringInteractionEvents();
    // Two begins and one end still leave one level of ignoring, so the tap is refused.
    EXPECT_EQ(TapOutcome::IgnoringInteraction, Finger::tapAtPoint({50, 120}));
    application.endIgnoringInteractionEvents();
    EXPECT_EQ(TapOutcome::Delivered, Finger::tapAtPoint({50, 120}));
}

TEST_F(FingerTest, DisabledRecognizersAndDoubleTapsDoNotTakeASingleTap) {
    auto doubleTap = std::make_shared<UITapGestureRecognizer>(recorder_, &ActionRecorder::tapped);
    doubleTap->numberOfTapsRequired = 2;
    auto view = std::make_shared<UIView>(CGRect{{0, 500}, {100, 100}});
    view->addGestureRecognizer(doubleTap);
    window_->addSubview(view);
    // A recognizer that needs two taps does not fire on one, so nothing responds.
    EXPECT_EQ(TapOutcome::NothingResponded, Finger::tapView(*view));
    // With the panel's recognizer disabled, the panel has nothing left to take a tap.
    panel_->gestureRecognizers().front()->enabled = false;
    EXPECT_EQ(TapOutcome::NothingResponded, Finger::tapView(*panel_));
    EXPECT_TRUE(recorder_->actions.empty());
}

TEST_F(FingerTest, ADragAtAPointMovesTheScrollViewThatScrollsThatWay) {
    ManualClockScope clock;
    // A list with a row inside it that scrolls sideways.
    auto list = std::make_shared<UIScrollView>(CGRect{{0, 320}, {375, 200}});
    list->setContentSize({375, 1000});
    auto row = std::make_shared<UIScrollView>(CGRect{{0, 0}, {375, 100}});
    row->setContentSize({1000, 100});
    list->addSubview(row);
    window_->addSubview(list);

    // A mostly vertical drag moves the outer list, not the sideways row under the finger; dragging
    // up by 80 moves the content offset down by 80.
    EXPECT_EQ(TapOutcome::Delivered, Finger::dragAtPoint({50, 350}, {10, -80}));
    // The drag's moves play out on the run loop, so the manual clock must be advanced before
    // offsets are read.
    clock.advance(1);
    EXPECT_EQ(CGPointMake(0, 80), list->contentOffset());
    EXPECT_EQ(CGPointZero, row->contentOffset());

    // y 330 lies inside the row, at 10 points into the list; a mostly horizontal drag of -60 moves
    // the row's offset to 60 and leaves the list as it was.
    EXPECT_EQ(TapOutcome::Delivered, Finger::dragAtPoint({50, 330}, {-60, 5}));
    clock.advance(1);
    EXPECT_EQ(CGPointMake(60, 0), row->contentOffset());
    EXPECT_EQ(CGPointMake(0, 80), list->contentOffset());

    EXPECT_EQ(TapOutcome::NothingResponded, Finger::dragAtPoint({300, 600}, {0, -50}));
    EXPECT_EQ(TapOutcome::NothingThere, Finger::dragAtPoint({500, 900}, {0, -50}));
    UIApplication::sharedApplication().beginIgnoringInteractionEvents();
    // Refused as the finger lands, with or without a scroll view under it.
    EXPECT_EQ(TapOutcome::IgnoringInteraction, Finger::dragAtPoint({50, 350}, {0, -80}));
    EXPECT_EQ(TapOutcome::IgnoringInteraction, Finger::dragAtPoint({300, 600}, {0, -50}));
    UIApplication::sharedApplication().endIgnoringInteractionEvents();
    clock.advance(1);
    // The refused drag moved nothing, so the list stays at 80.
    EXPECT_EQ(CGPointMake(0, 80), list->contentOffset());
    // Clears the main run loop so nothing this test scheduled reaches the next.
    RunLoop::main().reset();
}

TEST_F(FingerTest, AHeldDragKeepsTheContentPulledUntilTheFingerLifts) {
    ManualClockScope clock;
    auto list = std::make_shared<UIScrollView>(CGRect{{0, 320}, {375, 200}});
    list->setContentSize({375, 1000});
    window_->addSubview(list);
    // With no finger down there is nothing to lift.
    EXPECT_FALSE(Finger::lift());

    ASSERT_EQ(TapOutcome::Delivered, Finger::drag(*list, {0, 80}, DragEnd::Hold));
    // Still making its moves: it can't lift yet.
    EXPECT_FALSE(Finger::lift());
    clock.advance(1);
    // Pulled past the top, and held there for as long as it takes.
    EXPECT_EQ(CGPointMake(0, -80), list->contentOffset());
    EXPECT_TRUE(list->isTracking());
    EXPECT_TRUE(list->isHoldingDrag());
    // One finger: no other drag meanwhile.
    EXPECT_EQ(TapOutcome::NothingResponded, Finger::drag(*list, {0, -50}));

    // Lifting succeeds once; a second lift finds no finger down.
    EXPECT_TRUE(Finger::lift());
    EXPECT_FALSE(Finger::lift());
    clock.advance(1);
    // Once lifted and given time, the list returns to its top at offset zero and stops dragging.
    EXPECT_EQ(CGPointZero, list->contentOffset());
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(TapOutcome::Delivered, Finger::drag(*list, {0, -50}));
    clock.advance(1);
    // A new drag works after the lift: up by 50 gives offset 50.
    EXPECT_EQ(CGPointMake(0, 50), list->contentOffset());
    RunLoop::main().reset();
}
