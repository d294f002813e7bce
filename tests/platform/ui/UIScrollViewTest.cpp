/*
 * Drives a UIScrollView through simulated drags, flings, animated scrolls and paging, and checks
 * what its delegate hears. Time moves only when a test calls advance. ScrollRecorder is the
 * delegate: each callback appends a label to calls, and some labels change when the view's
 * dragging, tracking or decelerating flags are not what that callback expects, so an expected
 * sequence checks those flags too. Before each test the fixture builds a 320 by 480 view over 320
 * by 2000 content. A drag's start is reported at once; its moves, release and deceleration arrive
 * during advance.
 */
#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "platform/ui/UIScrollView.h"
#include "tests/platform/ui/ListTesting.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using testing::ElementsAre;

// Records the delegate calls in order, with offsets and flags, and may move the target.
class ScrollRecorder : public UIScrollViewDelegate {
  public:
    std::vector<std::string> calls;
    std::vector<CGPoint> scrolledTo;
    std::vector<bool> draggingWhenScrolled;
    std::optional<CGPoint> proposedTarget;
    CGPoint velocity;
    std::function<void(CGPoint&)> changeTarget;

    void scrollViewDidScroll(UIScrollView& view) override {
        // Repeated didScroll calls collapse into one label, so a sequence does not depend on how
        // many frames a move took, while scrolledTo and draggingWhenScrolled still gain one entry
        // per call.
        if (calls.empty() || calls.back() != "didScroll") {
            calls.push_back("didScroll");
        }
        scrolledTo.push_back(view.contentOffset());
        draggingWhenScrolled.push_back(view.isDragging());
    }
    void scrollViewWillBeginDragging(UIScrollView& view) override {
        calls.push_back(view.isDragging() && view.isTracking() ? "willBeginDragging"
                                                               : "willBeginDragging, not dragging");
    }
    // proposedTarget and velocity keep what the view offered before changeTarget may rewrite
    // target through the reference, so a test can check both the proposal and the result of the
    // change.
    void scrollViewWillEndDragging(UIScrollView&, CGPoint givenVelocity, CGPoint& target) override {
        calls.push_back("willEndDragging");
        proposedTarget = target;
        velocity = givenVelocity;
        if (changeTarget) {
            changeTarget(target);
        }
    }
    void scrollViewDidEndDragging(UIScrollView& view, bool decelerate) override {
        calls.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "stop") +
                        (view.isDragging() ? " (still dragging)" : ""));
    }
    void scrollViewWillBeginDecelerating(UIScrollView& view) override {
        calls.push_back(view.isDecelerating() ? "willBeginDecelerating"
                                              : "willBeginDecelerating, not decelerating");
    }
    void scrollViewDidEndDecelerating(UIScrollView& view) override {
        calls.push_back(view.isDecelerating() ? "didEndDecelerating, still decelerating"
                                              : "didEndDecelerating");
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override {
        calls.push_back("didEndScrollingAnimation");
    }
};

class UIScrollViewTest : public UITest {
  protected:
    // With content 2000 tall in a 480-point view, the vertical offset can rest anywhere from 0 to
    // 1520; the content is exactly as wide as the view, so there is no horizontal range.
    UIScrollViewTest() {
        view->setContentSize({320, 2000});
        view->setDelegate(recorder);
    }

    std::shared_ptr<UIScrollView> view = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<ScrollRecorder> recorder = std::make_shared<ScrollRecorder>();
};

TEST_F(UIScrollViewTest, AFlingRunsTheWholeSequenceToTheTargetTheDelegateChose) {
    view->setContentOffset({0, 100});
    // Cleared after the unanimated move to 100, because that move itself reports a didScroll.
    recorder->calls.clear();
    recorder->scrolledTo.clear();
    recorder->draggingWhenScrolled.clear();
    recorder->changeTarget = [](CGPoint& target) { target.y = 700; };

    // The finger moves up 200 points and flings up at 1000 points per second.
    ASSERT_TRUE(view->simulateDrag({0, -200}, {0, -1000}));
    // Only the drag's start is reported before time passes; everything after it waits for advance.
    EXPECT_THAT(recorder->calls, ElementsAre("willBeginDragging"));
    advance(1);

    EXPECT_THAT(recorder->calls, ElementsAre("willBeginDragging", "didScroll", "willEndDragging",
                                             "didEndDragging decelerate", "willBeginDecelerating",
                                             "didScroll", "didEndDecelerating"));
    // The drag moved the offset with the finger, in steps; the fling would have carried it half
    // a second of its speed further (in points per millisecond, the offset's way).
    ASSERT_GE(recorder->scrolledTo.size(), std::size_t(UIScrollView::kDragMoves));
    // The last of the kDragMoves steps lands where the finger stopped: 100 plus the 200 points the
    // content moved up.
    EXPECT_EQ(recorder->scrolledTo[UIScrollView::kDragMoves - 1], CGPointMake(0, 300));
    EXPECT_TRUE(recorder->draggingWhenScrolled[UIScrollView::kDragMoves - 1]);
    EXPECT_NEAR(recorder->velocity.y, 1.0, 1e-9);
    EXPECT_NEAR(recorder->proposedTarget->y, 300 + 499, 1e-6);
    // It decelerated to the delegate's target, not moved by the finger any more.
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 700));
    EXPECT_FALSE(recorder->draggingWhenScrolled.back());
    EXPECT_FALSE(view->isDragging() || view->isDecelerating() || view->isTracking());
}

TEST_F(UIScrollViewTest, PullingDownGoesNegativeAndBouncesBackToZero) {
    view->simulateDrag({0, 60});
    // kDragMoves frames plus a millisecond puts the clock just past the final drag step, before
    // the release.
    advance(UIScrollView::kDragMoves * UIScrollView::kFrameInterval + 0.001);
    // Still held: the offset is pulled past the top.
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, -60));
    EXPECT_TRUE(view->isDragging());
    advance(1);

    // Even with no fling velocity, the target offered on release is already clamped to the top
    // edge, and the view decelerates back to it.
    EXPECT_EQ(*recorder->proposedTarget, CGPointMake(0, 0));
    EXPECT_THAT(recorder->calls, ElementsAre("willBeginDragging", "didScroll", "willEndDragging",
                                             "didEndDragging decelerate", "willBeginDecelerating",
                                             "didScroll", "didEndDecelerating"));
    EXPECT_EQ(view->contentOffset(), CGPointZero);
}

TEST_F(UIScrollViewTest, ARestingReleaseDoesNotDecelerate) {
    view->simulateDrag({0, -100});
    advance(1);
    // Released inside the range with no velocity, the view stays where the finger left it at 100,
    // and no deceleration calls follow didEndDragging.
    EXPECT_THAT(recorder->calls, ElementsAre("willBeginDragging", "didScroll", "willEndDragging",
                                             "didEndDragging stop"));
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 100));
}

TEST_F(UIScrollViewTest, DragsAreRefusedWhenDisabledOrUnderWayAndStayInRangeWithoutBounces) {
    // A disabled view refuses the drag outright: simulateDrag returns false.
    view->scrollEnabled = false;
    EXPECT_FALSE(view->simulateDrag({0, -100}));
    view->scrollEnabled = true;
    view->bounces = false;
    EXPECT_TRUE(view->simulateDrag({0, 100}));
    // A second drag while the first is still under way is refused too.
    EXPECT_FALSE(view->simulateDrag({0, 100}));
    advance(1);
    // The view never left its range; a horizontal move on content no wider than it does nothing.
    for (const CGPoint& offset : recorder->scrolledTo) {
        // With bounces off, a pull down from the top is held at 0 on every step, not just at the
        // end.
        EXPECT_GE(offset.y, 0);
    }
    EXPECT_EQ(view->contentOffset(), CGPointZero);
    view->bounces = true;
    // The diagonal drag moves only y; x has no range because content and view are both 320 wide.
    view->simulateDrag({-50, -50});
    advance(1);
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 50));
}

TEST_F(UIScrollViewTest, AnimatedScrollStepsThenEndsAfterItsDuration) {
    view->setContentOffset({0, 300}, true);
    // Animated, the offset does not change until time passes.
    EXPECT_EQ(view->contentOffset(), CGPointZero);
    advance(UIScrollView::kScrollAnimationDuration / 2);
    const CGPoint halfway = view->contentOffset();
    EXPECT_GT(halfway.y, 0);
    EXPECT_LT(halfway.y, 300);
    // The animation's many steps collapse into one didScroll label.
    EXPECT_THAT(recorder->calls, ElementsAre("didScroll"));
    advance(UIScrollView::kScrollAnimationDuration);
    EXPECT_THAT(recorder->calls, ElementsAre("didScroll", "didEndScrollingAnimation"));
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 300));

    // Not animated: one didScroll, and nothing for the same offset.
    recorder->calls.clear();
    view->setContentOffset({0, 10});
    // Setting the offset it already has, even animated, reports nothing, so no
    // didEndScrollingAnimation follows either.
    view->setContentOffset({0, 10}, true);
    advance(1);
    EXPECT_THAT(recorder->calls, ElementsAre("didScroll"));
}

TEST_F(UIScrollViewTest, ADragStopsAnAnimationWithoutItsEnd) {
    view->setContentOffset({0, 300}, true);
    // One frame in, the animation is under way when the drag takes over.
    advance(UIScrollView::kFrameInterval);
    view->simulateDrag({0, -10});
    advance(1);
    EXPECT_THAT(recorder->calls, testing::Not(testing::Contains("didEndScrollingAnimation")));
}

TEST_F(UIScrollViewTest, PagingStopsOnTheNextPageInTheFlingsDirection) {
    // Pages are the view's 320-point width; the first fling from 0 lands on page 1 at 320.
    view->setContentSize({320 * 4, 480});
    view->pagingEnabled = true;
    view->simulateDrag({-100, 0}, {-300, 0});
    advance(1);
    EXPECT_EQ(view->contentOffset(), CGPointMake(320, 0));
    // A hard fling still moves one page only.
    view->simulateDrag({-50, 0}, {-9000, 0});
    advance(1);
    EXPECT_EQ(view->contentOffset(), CGPointMake(640, 0));
    // Released at rest: the nearest page.
    view->simulateDrag({200, 0});
    advance(1);
    EXPECT_EQ(view->contentOffset(), CGPointMake(320, 0));
}

TEST_F(UIScrollViewTest, ContentMovesWithTheOffset) {
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    screen->addSubview(view);
    auto content = std::make_shared<UIView>(CGRectMake(0, 600, 320, 100));
    view->addSubview(content);
    // The content at y 600, seen through an offset of 550, sits 50 points down the screen.
    view->setContentOffset({0, 550});
    EXPECT_EQ(content->convertRectToView(content->bounds(), screen.get()),
              CGRectMake(0, 50, 320, 100));
    // Hit testing follows the shifted frames: y 60 lies in the content's 50 to 150 band, while y
    // 10 is above it and lands on the scroll view itself.
    EXPECT_EQ(screen->hitTest({10, 60}), content);
    EXPECT_EQ(screen->hitTest({10, 10}), view);
}

TEST_F(UIScrollViewTest, AGoneViewStopsStepping) {
    view->simulateDrag({0, -100}, {0, -500});
    std::weak_ptr<UIScrollView> weak = view;
    // The fixture held the only other strong pointer, so the fling's pending steps must not keep
    // the view alive; once it is gone, nothing after willBeginDragging is reported.
    view.reset();
    advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_THAT(recorder->calls, ElementsAre("willBeginDragging"));
}

}  // namespace
