/*
 * Tests of view animation on the manual clock that UITest provides. UIView::animate applies the
 * block's values at once and appends its parameters to UIViewAnimation::recorded(). It adds one
 * layer animation per changed property and runs the completion on a later clock turn, with a flag
 * saying whether the animation finished. noting turns each completion into a line in completions,
 * so every test compares the exact order of outcomes. The last test drives CALayer's keyed
 * animations directly on a clock of its own.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIView.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;

namespace {

class UIViewAnimationTest : public UITest {
  protected:
    // The closure captures this, so it must not run after the fixture is gone. It appends "<name>
    // finished" or "<name> cut short".
    std::function<void(bool)> noting(const std::string& name) {
        return [this, name](bool finished) {
            completions.push_back(name + (finished ? " finished" : " cut short"));
        };
    }

    // Each test gets a fresh 100 by 100 view at the origin, because gtest builds a new fixture per
    // test.
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    std::vector<std::string> completions;
};

}  // namespace

TEST_F(UIViewAnimationTest, FinalValuesAtOnceCompletionAtDelayPlusDuration) {
    UIView::animate(
        0.3, 0.15, 0.65, 0.5, UIViewAnimationOptionNone,
        [&] {
            view->setAlpha(0);
            view->setFrame(CGRectMake(10, 20, 30, 40));
        },
        noting("slide"));
    EXPECT_EQ(0, view->alpha());
    EXPECT_EQ(CGRectMake(10, 20, 30, 40), view->frame());

    // back() is the record of the animate call just made.
    const auto& record = UIViewAnimation::recorded().back();
    EXPECT_EQ(0.3, record.duration);
    EXPECT_EQ(0.15, record.delay);
    EXPECT_EQ(0.65, record.springDamping);
    EXPECT_EQ(0.5, record.initialSpringVelocity);
    EXPECT_TRUE(record.changed(*view));
    // Alpha maps to one opacity key, while the frame change yields two keys, position and bounds,
    // in that order.
    EXPECT_THAT(view->layer()->animationKeys(), ElementsAre("opacity", "position", "bounds"));

    // Completion is due at delay plus duration, 0.15 + 0.3 = 0.45. At 0.44 nothing has run, and
    // the extra 0.01 reaches it.
    advance(0.44);
    EXPECT_TRUE(completions.empty());
    advance(0.01);
    EXPECT_THAT(completions, ElementsAre("slide finished"));
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(UIViewAnimationTest, AZeroDurationCompletesOnTheNextTurnWithoutLayerAnimations) {
    UIView::animate(
        0, [&] { view->setAlpha(0.5); }, noting("instant"));
    // A zero duration adds no layer animation, yet the completion is still deferred to a run-loop
    // turn rather than called inside animate.
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    advance(0);
    EXPECT_THAT(completions, ElementsAre("instant finished"));
}

TEST_F(UIViewAnimationTest, RemovingTheAnimationsCompletesThemUnfinishedOnce) {
    UIView::animate(
        1, [&] { view->setAlpha(0); }, noting("fade"));
    UIView::animate(
        1, [] {}, noting("unrelated"));
    // Only "fade" put an animation on this layer, so only it is cut short. The empty block of
    // "unrelated" added none and still ends at its duration.
    view->layer()->removeAllAnimations();
    EXPECT_TRUE(completions.empty());
    // Even a cut-short completion waits for the next turn.
    advance(0);
    EXPECT_THAT(completions, ElementsAre("fade cut short"));
    advance(2);
    EXPECT_THAT(completions, ElementsAre("fade cut short", "unrelated finished"));
}

TEST_F(UIViewAnimationTest, BeginningFromTheCurrentStateCutsShortTheEarlierAnimation) {
    UIView::animate(
        1, [&] { view->setAlpha(0); }, noting("first"));
    UIView::animate(
        1, 0, UIViewAnimationOptionNone, [&] { view->setAlpha(0.5); }, noting("additive"));
    advance(0.5);
    EXPECT_TRUE(completions.empty());

    UIView::animate(
        1, 0, UIViewAnimationOptionBeginFromCurrentState, [&] { view->setAlpha(1); },
        noting("current"));
    // Both earlier blocks animate opacity, yet only the plain first one is reported cut short. The
    // one started without the option still finishes at t = 1, and "current" finishes at 0.5 + 1 =
    // 1.5.
    advance(0);
    EXPECT_THAT(completions, ElementsAre("first cut short"));
    advance(1);
    EXPECT_THAT(completions,
                ElementsAre("first cut short", "additive finished", "current finished"));
}

TEST_F(UIViewAnimationTest, UnchangedValuesAndUnanimatedChangesRecordNothing) {
    UIView::animate(0.5, [&] {
        // Alpha is already 1 here, so setting it again records no change and adds no key.
        view->setAlpha(1);
        // performWithoutAnimation applies the new center at once with no layer animation, even
        // inside an animation block.
        UIView::performWithoutAnimation([&] { view->setCenter({1, 2}); });
    });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_FALSE(UIViewAnimation::recorded().back().changed(*view));
    EXPECT_EQ(CGPointMake(1, 2), view->center());
}

TEST_F(UIViewAnimationTest, LayoutInsideABlockIsAnimated) {
    const auto child = std::make_shared<UIView>();
    child->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    view->addSubview(child);
    child->setFrame(CGRectMake(0, 0, 100, 10));
    // The flexible-width child follows the parent from 100 to 200 wide. The layout done inside the
    // block counts as part of the animation's changes.
    UIView::animate(0.25, [&] { view->setBounds(CGRectMake(0, 0, 200, 100)); });
    EXPECT_EQ(200, child->frame().size.width);
    EXPECT_TRUE(UIViewAnimation::recorded().back().changed(*child));
}

TEST(CALayerAnimationTest, AnimationsAreKeptByKeyUntilTheyEnd) {
    ManualClockScope clock;
    const auto layer = CALayer::layer();
    std::vector<std::string> stops;

    auto scale = CABasicAnimation::animationWithKeyPath("transform.scale");
    scale->fromValue = 0.125;
    scale->toValue = 1.0;
    auto group = CAAnimationGroup::animation();
    group->animations = {scale};
    group->duration = 0.6;
    group->timingFunction = CAMediaTimingFunctionName::EaseInEaseOut;
    // With removedOnCompletion off and a forwards fill, the group stays under its key after it
    // ends, as the key list at t = 0.6 shows.
    group->removedOnCompletion = false;
    group->fillMode = CAFillMode::Forwards;
    group->didStop = [&](bool finished) { stops.push_back(finished ? "pulse" : "pulse cut"); };
    layer->addAnimation(group, "pulse");

    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->duration = 1;
    fade->didStop = [&](bool finished) { stops.push_back(finished ? "fade" : "fade cut"); };
    layer->addAnimation(fade, "fade");
    // The layer keeps a copy: later changes to the object do not reach it.
    group->duration = 10;

    // The kept copy still has duration 0.6 and its inner fromValue, so the group's children were
    // copied as well.
    const auto kept = std::dynamic_pointer_cast<CAAnimationGroup>(layer->animationForKey("pulse"));
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0.6, kept->duration);
    EXPECT_EQ(0.125,
              std::get<CGFloat>(
                  std::dynamic_pointer_cast<CABasicAnimation>(kept->animations[0])->fromValue));

    // At t = 0.6 the group reaches its end, while the one-second fade is still running.
    clock.advance(0.6);
    EXPECT_THAT(stops, ElementsAre("pulse"));
    EXPECT_THAT(layer->animationKeys(), ElementsAre("pulse", "fade"));

    // A replaced animation stops unfinished, on the next turn.
    layer->addAnimation(CABasicAnimation::animationWithKeyPath("opacity"), "fade");
    // The replaced fade reports cut short only after a zero-length advance, not inside
    // addAnimation.
    clock.advance(0);
    EXPECT_THAT(stops, ElementsAre("pulse", "fade cut"));
    // Removing an animation that has ended tells it nothing more.
    layer->removeAnimationForKey("pulse");
    // The replacement has no didStop, so its own end adds nothing. By t = 1.6 it has left the
    // layer with no keys at all.
    clock.advance(1);
    EXPECT_THAT(stops, ElementsAre("pulse", "fade cut"));
    EXPECT_TRUE(layer->animationKeys().empty());
    RunLoop::main().reset();
}
