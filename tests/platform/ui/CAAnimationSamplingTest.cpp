/*
 * Tests how animations give the value shown at a given time. Basic, keyframe, group and spring
 * animations are sampled directly over a model opacity of 100; then blended colours and transforms
 * are checked, and finally layers and views are read at a manually advanced clock. The sampled
 * cases are a table of named factories. Each factory builds a fresh animation, applyTo writes the
 * shown value into the one passed in, and the test compares it within 1e-4.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

// A one-second linear opacity fade unless something is changed; most table cases start from
// fade(0, 10).
std::shared_ptr<CABasicAnimation> fade(CGFloat from, CGFloat to, double duration = 1) {
    auto animation = CABasicAnimation::animationWithKeyPath("opacity");
    animation->fromValue = from;
    animation->toValue = to;
    animation->duration = duration;
    return animation;
}

// Applies a change in place and returns the same animation. The type is named at each call because
// a lambda cannot be deduced as std::function.
template <class Animation>
std::shared_ptr<Animation> with(std::shared_ptr<Animation> animation,
                                const std::function<void(Animation&)>& change) {
    change(*animation);
    return animation;
}

std::shared_ptr<CAAnimationGroup> groupOf(std::vector<std::shared_ptr<CAAnimation>> members,
                                          double duration) {
    auto group = CAAnimationGroup::animation();
    group->animations = std::move(members);
    group->duration = duration;
    return group;
}

// An opacity keyframe animation lasting one second, so key times equal seconds.
std::shared_ptr<CAKeyframeAnimation> keyframes(std::vector<CAAnimationValue> values) {
    auto animation = CAKeyframeAnimation::animationWithKeyPath("opacity");
    animation->values = std::move(values);
    animation->duration = 1;
    return animation;
}

// The opacity an animation shows `time` seconds after it was added, over a model value of 100.
struct Sample {
    const char* name;
    // A factory rather than an instance, so each run builds an animation that no other case has
    // changed.
    std::function<std::shared_ptr<CAAnimation>()> animation;
    double time;
    CGFloat expected;
};

class CAAnimationSamplingTest : public testing::TestWithParam<Sample> {};

TEST_P(CAAnimationSamplingTest, ShowsTheValueAtTheTime) {
    // Starting at 100 makes an inactive animation visible, because applyTo then leaves the value
    // alone, as the before-begin and after-end cases show.
    CAAnimationValue value = CGFloat{100};
    GetParam().animation()->applyTo("opacity", GetParam().time, value);
    EXPECT_NEAR(GetParam().expected, std::get<CGFloat>(value), 1e-4);
}

using Linear = CABasicAnimation;
constexpr auto kEaseIn = CAMediaTimingFunctionName::EaseIn;
constexpr auto kEaseOut = CAMediaTimingFunctionName::EaseOut;
constexpr auto kEaseInOut = CAMediaTimingFunctionName::EaseInEaseOut;

// Halfway through, linear gives 5 and ease-in gives 10 × 0.3153568. Ease-out is its mirror: 10 −
// 3.153568 = 6.846432.
const Sample kSamples[] = {
    // Timing functions, halfway through (the curves' published values).
    {"LinearUnlessSet", [] { return fade(0, 10); }, 0.5, 5},
    {"EaseIn",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.timingFunction = kEaseIn; }); }, 0.5,
     3.153568},
    {"EaseOut",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.timingFunction = kEaseOut; }); }, 0.5,
     6.846432},
    {"EaseInEaseOutQuarter",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.timingFunction = kEaseInOut; }); }, 0.25,
     1.291619},
    {"DefaultCurve",
     [] {
         // The default curve is not linear: halfway through it already shows 8.024034. A zero
         // duration runs for a quarter second, so 0.125 is halfway and gives 5.
         return with<Linear>(
             fade(0, 10), [](auto& a) { a.timingFunction = CAMediaTimingFunctionName::Default; });
     },
     0.5, 8.024034},
    {"ZeroDurationTakesAQuarterSecond",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.duration = 0; }); }, 0.125, 5},
    // Missing ends come from the value underneath.
    {"ToAloneStartsFromTheModel",
     [] { return with<Linear>(fade(0, 0), [](auto& a) { a.fromValue = {}; }); }, 0.25, 75},
    {"ByAloneAddsToTheModel",
     [] {
         // With only a to value, the fade starts at the model's 100, so a quarter of the way to 0
         // is 75. With only a by value, it runs from 100 to 110, so halfway is 105.
         return with<Linear>(fade(0, 0), [](auto& a) {
             a.fromValue = {};
             a.toValue = {};
             a.byValue = CGFloat{10};
         });
     },
     0.5, 105},
    {"FromAndBy",
     [] {
         // Starting from 2 and adding 4 ends at 6, so halfway is 4.
         return with<Linear>(fade(2, 0), [](auto& a) {
             a.toValue = {};
             a.byValue = CGFloat{4};
         });
     },
     0.5, 4},
    // Begin time and fill modes.
    {"BeforeTheBeginTimeTheModelShows",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.beginTime = 1; }); }, 0.5, 100},
    {"BackwardsFillShowsTheStartEarly",
     [] {
         // With a begin time of 1, time 0.5 shows the model's 100, unless backwards fill shows the
         // from value 0; at 1.5 the fade is halfway, at 5. With no begin time and no fill, 1.5 is
         // past the end and shows 100 again.
         return with<Linear>(fade(0, 10), [](auto& a) {
             a.beginTime = 1;
             a.fillMode = CAFillMode::Backwards;
         });
     },
     0.5, 0},
    {"AfterTheBeginTimeItRuns",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.beginTime = 1; }); }, 1.5, 5},
    {"AfterTheEndTheModelShows", [] { return fade(0, 10); }, 1.5, 100},
    {"ForwardsFillHoldsTheEnd",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.fillMode = CAFillMode::Forwards; }); },
     1.5, 10},
    {"BothFillHoldsTheEnd",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.fillMode = CAFillMode::Both; }); }, 7,
     10},
    // Repeats and autoreverse.
    {"SecondPass", [] { return with<Linear>(fade(0, 10), [](auto& a) { a.repeatCount = 2; }); },
     1.25, 2.5},
    {"ForeverStillRuns",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.repeatCount = HUGE_VALF; }); }, 100.25,
     2.5},
    {"AFractionalRepeatEndsPartWay",
     [] {
         // Each pass restarts from the start, so 1.25 and 100.25 are both a quarter into a pass,
         // giving 2.5. With 1.5 repeats the run stops halfway through its second pass, at 1.5, and
         // forwards fill holds that value of 5.
         return with<Linear>(fade(0, 10), [](auto& a) {
             a.repeatCount = 1.5;
             a.fillMode = CAFillMode::Forwards;
         });
     },
     3, 5},
    {"ThreeRepeatsHoldTheirEnd",
     [] {
         // Three 0.1-second passes end at 0.3, where the held value must be the end value 10, not
         // the start of a fourth pass.
         return with<Linear>(fade(0, 10, 0.1), [](auto& a) {
             a.repeatCount = 3;
             a.fillMode = CAFillMode::Forwards;
         });
     },
     0.3, 10},
    {"AutoreverseComesBack",
     [] { return with<Linear>(fade(0, 10), [](auto& a) { a.autoreverses = true; }); }, 1.75, 2.5},
    {"AutoreverseEndsWhereItBegan",
     [] {
         // A reversing pass runs forward and then back, two seconds in all, so at 1.75 it is a
         // quarter of the way from the start, giving 2.5. Two such repeats end at 4 on the from
         // value 0.
         return with<Linear>(fade(0, 10), [](auto& a) {
             a.autoreverses = true;
             a.repeatCount = 2;
             a.fillMode = CAFillMode::Forwards;
         });
     },
     4, 0},
    {"AutoreverseUsesTheCurveBothWays",
     [] {
         // Halfway back, the ease-in value 3.153568 shows again, the same as halfway forward, so
         // the way back retraces the curve.
         return with<Linear>(fade(0, 10), [](auto& a) {
             a.autoreverses = true;
             a.timingFunction = kEaseIn;
         });
     },
     1.5, 3.153568},
    // Groups.
    {"AMemberWithoutADurationTakesTheGroups", [] { return groupOf({fade(0, 10, 0)}, 2); }, 1, 5},
    {"AMemberBeginsOnTheGroupsTime",
     [] { return groupOf({with<Linear>(fade(0, 10, 0.5), [](auto& a) { a.beginTime = 1; })}, 2); },
     1.25, 5},
    {"AMemberBeforeItsBeginLeavesTheModel",
     [] { return groupOf({with<Linear>(fade(0, 10, 0.5), [](auto& a) { a.beginTime = 1; })}, 2); },
     0.5, 100},
    {"TheGroupsCurvePacesItsMembers",
     [] {
         // A member without a duration spans its group, so in a two-second group time 1 gives 5. A
         // member that begins at 1 and lasts 0.5 seconds is halfway at group time 1.25 and absent
         // at 0.5. Here the group's ease-in curve sets its member's halfway value to 3.153568.
         auto group = groupOf({fade(0, 10, 0)}, 1);
         group->timingFunction = kEaseIn;
         return group;
     },
     0.5, 3.153568},
    {"AGroupHeldAtItsEndHoldsItsMembersEnds",
     [] {
         // Held forwards and kept after it ends, the group shows its member's end value of 10 long
         // after its one second.
         auto group = groupOf({fade(0, 10, 0)}, 1);
         group->fillMode = CAFillMode::Forwards;
         group->removedOnCompletion = false;
         return group;
     },
     5, 10},
    {"AGroupRepeats",
     [] {
         // Repeating for ever, the one-second group is halfway through a pass at 3.5, giving 5.
         auto group = groupOf({fade(0, 10, 0)}, 1);
         group->repeatCount = HUGE_VALF;
         return group;
     },
     3.5, 5},
    {"LaterMembersWin",
     [] {
         // Both members set opacity, and the later member's halfway 25 replaces the earlier
         // member's 5.
         return groupOf({fade(0, 10), fade(20, 30)}, 1);
     },
     0.5, 25},
    // Keyframes.
    {"EvenlySpacedKeyframes",
     [] {
         // Three values make two half-second segments, so 0.75 is halfway from 10 to 30, giving
         // 20.
         return keyframes({CGFloat{0}, CGFloat{10}, CGFloat{30}});
     },
     0.75, 20},
    {"KeyTimes",
     [] {
         // The first segment now ends at 0.8, so 0.4 is halfway from 0 to 10, giving 5.
         auto animation = keyframes({CGFloat{0}, CGFloat{10}, CGFloat{30}});
         animation->keyTimes = {0, 0.8, 1};
         return animation;
     },
     0.4, 5},
    {"DiscreteHoldsEachValue",
     [] {
         // Discrete mode jumps instead of blending, so at 0.9 it still shows 10.
         auto animation = keyframes({CGFloat{0}, CGFloat{10}, CGFloat{30}});
         animation->calculationMode = CAAnimationCalculationMode::Discrete;
         return animation;
     },
     0.9, 10},
    {"ASegmentsOwnCurve",
     [] {
         // The first segment eases in, so its midpoint at 0.25 shows 10 × 0.3153568.
         auto animation = keyframes({CGFloat{0}, CGFloat{10}, CGFloat{30}});
         animation->timingFunctions = {kEaseIn, CAMediaTimingFunctionName::Linear};
         return animation;
     },
     0.25, 3.153568},
    {"TheLastKeyframeAtTheEnd",
     [] {
         // Forwards fill after the end holds the last keyframe, 30.
         auto animation = keyframes({CGFloat{0}, CGFloat{10}, CGFloat{30}});
         animation->fillMode = CAFillMode::Forwards;
         return animation;
     },
     2, 30},
};

// Each case is reported under its name, so the names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CAAnimationSamplingTest, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

// The share of the way a spring that settles within a second has gone at `time`.
double springAt(double dampingRatio, double time, double initialVelocity = 0) {
    // Running from 0 to 1 over a model of 0, the result is the share of the way covered.
    auto spring = CASpringAnimation::animationWithKeyPath("opacity");
    spring->fromValue = CGFloat{0};
    spring->toValue = CGFloat{1};
    spring->duration = 1;
    spring->settleWithin(1, dampingRatio);
    spring->initialVelocity = initialVelocity;
    CAAnimationValue value = CGFloat{0};
    spring->applyTo("opacity", time, value);
    return std::get<CGFloat>(value);
}

TEST(CASpringAnimationTest, AnUnderdampedSpringOvershootsThenSettlesByItsDuration) {
    double highest = 0;
    // Sampling every hundredth of a second finds the overshoot peak, which must pass 1.2 at a
    // damping ratio of 0.3.
    for (double t = 0; t < 1; t += 0.01) {
        highest = std::max(highest, springAt(0.3, t));
    }
    EXPECT_GT(highest, 1.2);
    EXPECT_NEAR(1, springAt(0.3, 0.95), 0.01);
    // At its duration the spring lands exactly on the end value, not just near it.
    EXPECT_EQ(1, springAt(0.3, 1));
}

TEST(CASpringAnimationTest, ACriticallyDampedSpringRisesWithoutOvershoot) {
    double last = 0;
    for (double t = 0.01; t < 1; t += 0.01) {
        const double now = springAt(1, t);
        // Each sample is at least as large as the one before and never past 1, so the motion never
        // turns back.
        EXPECT_GE(now, last) << t;
        EXPECT_LE(now, 1) << t;
        last = now;
    }
    EXPECT_GT(springAt(1, 0.5), 0.8);
}

TEST(CASpringAnimationTest, AnInitialVelocityMovesItSoonerAndAnOverdampedOneSlower) {
    // An initial velocity of 5 carries the spring farther in the first 0.05 seconds.
    EXPECT_GT(springAt(0.65, 0.05, 5), springAt(0.65, 0.05));
    auto stiff = CASpringAnimation::animationWithKeyPath("opacity");
    stiff->fromValue = CGFloat{0};
    stiff->toValue = CGFloat{1};
    // A ten-second duration keeps both springs running at 0.2, so their progress can be compared.
    stiff->duration = 10;
    stiff->damping = 40;  // twice the critical damping of the default spring
    CAAnimationValue overdamped = CGFloat{0};
    stiff->applyTo("opacity", 0.2, overdamped);
    auto critical = std::static_pointer_cast<CASpringAnimation>(stiff->copy());
    critical->damping = 20;
    CAAnimationValue critically = CGFloat{0};
    critical->applyTo("opacity", 0.2, critically);
    // The overdamped spring still moves, but less than the critically damped copy.
    EXPECT_GT(std::get<CGFloat>(overdamped), 0);
    EXPECT_LT(std::get<CGFloat>(overdamped), std::get<CGFloat>(critically));
}

TEST(CAAnimationValueTest, PartsOfATransformAnimateOverTheModel) {
    const auto layer = CALayer::layer();
    layer->transform = CATransform3DMakeTranslation(10, 0, 0);
    ManualClockScope clock;
    auto scale = CABasicAnimation::animationWithKeyPath("transform.scale");
    scale->fromValue = CGFloat{0};
    scale->toValue = CGFloat{1};
    scale->duration = 1;
    layer->addAnimation(scale, "scale");
    auto turn = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->fromValue = CGFloat{0};
    turn->toValue = CGFloat{std::numbers::pi};
    turn->duration = 1;
    layer->addAnimation(turn, "turn");
    clock.advance(0.5);

    const CGAffineTransform t = CATransform3DGetAffineTransform(layer->presentation().transform);
    // Half size, a quarter turn, still moved by the model's 10 points.
    EXPECT_NEAR(0, t.a, 1e-9);
    // b and c are ±0.5 × sin(π/2), while a and d are 0.5 × cos(π/2), which is 0.
    EXPECT_NEAR(0.5, t.b, 1e-9);
    EXPECT_NEAR(-0.5, t.c, 1e-9);
    EXPECT_NEAR(0, t.d, 1e-9);
    EXPECT_NEAR(10, t.tx, 1e-9);
    // Animating changes only the presentation; the model transform stays as it was set.
    EXPECT_EQ(CATransform3DMakeTranslation(10, 0, 0), layer->transform);
}

TEST(CAAnimationValueTest, ColoursMixByComponentAndTransformsTurnTheShortWay) {
    const auto mixed = std::get<CGColorRef>(CAAnimationValueInterpolate(
        CGColorRef(UIColor::colorWithRed(1, 0, 0, 1)), CGColorRef(UIColor::clearColor()), 0.25));
    // A quarter of the way from opaque red to clear gives 1 − 0.25 = 0.75 in red and alpha, and 0
    // in the other components.
    EXPECT_EQ((UIColor::RGBA{0.75, 0, 0, 0.75}), mixed->rgba());

    // The two angles lie 0.2π apart across the half turn, so the midpoint is π, where a = cos π =
    // −1. Averaging the angles would give 0 and a = 1.
    const auto halfway =
        CATransform3DGetAffineTransform(std::get<CATransform3D>(CAAnimationValueInterpolate(
            CATransform3DMakeRotation(0.9 * std::numbers::pi, 0, 0, 1),
            CATransform3DMakeRotation(-0.9 * std::numbers::pi, 0, 0, 1), 0.5)));
    // Through the half turn, not back through no turn.
    EXPECT_NEAR(-1, halfway.a, 1e-9);
}

class CALayerPresentationTest : public UITest {};

// Fading from 1 to 0 shows 0.75 a quarter of the way in. At 1.25 seconds the fade is over and
// removed, leaving the model's 0.2.
TEST_F(CALayerPresentationTest, TheLayerDrawsItsAnimationsAtTheClocksNowThenItsModel) {
    const auto layer = CALayer::layer();
    layer->opacity = 0.2f;
    layer->addAnimation(fade(1, 0), "fade");
    advance(0.25);
    EXPECT_FLOAT_EQ(0.75f, layer->presentation().opacity);
    EXPECT_TRUE(layer->isAnimating());
    advance(1);
    EXPECT_FLOAT_EQ(0.2f, layer->presentation().opacity);
    EXPECT_FALSE(layer->isAnimating());
}

TEST_F(CALayerPresentationTest, AKeptAnimationHoldsItsEndWithoutAnimating) {
    const auto layer = CALayer::layer();
    auto held = fade(0, 0.5);
    held->removedOnCompletion = false;
    held->fillMode = CAFillMode::Forwards;
    layer->addAnimation(held, "held");
    advance(2);
    // The fade is held at 0.5 after it ends but does not count as animating. Removing it shows the
    // layer's untouched opacity, 1.
    EXPECT_FLOAT_EQ(0.5f, layer->presentation().opacity);
    EXPECT_FALSE(layer->isAnimating());
    layer->removeAnimationForKey("held");
    EXPECT_FLOAT_EQ(1, layer->presentation().opacity);
}

TEST_F(CALayerPresentationTest, AViewAnimationWaitsForItsDelayThenMovesOnItsCurve) {
    const auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    // One second of linear motion after a half-second delay, moving the centre from 50 to 150. The
    // model changes at once. At 0.25 the delay still shows 50, at 1.0 the move is halfway at 100,
    // and by 2.0 it is at 150.
    UIView::animate(
        1, 0.5, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setCenter({150, 50});
        },
        nullptr);
    EXPECT_EQ(CGPointMake(150, 50), view->center());
    advance(0.25);
    EXPECT_EQ(CGPointMake(50, 50), view->layer()->presentation().position);
    advance(0.75);
    EXPECT_EQ(CGPointMake(100, 50), view->layer()->presentation().position);
    advance(1);
    EXPECT_EQ(CGPointMake(150, 50), view->layer()->presentation().position);
}

TEST_F(CALayerPresentationTest, AViewAnimationOverAMovingValueStartsWhereItIsDrawn) {
    const auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    UIView::animate(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, nullptr);
    advance(0.5);
    // The second animation starts from the drawn 0.5, not from the model's 0, so halfway to 1 is
    // 0.75.
    UIView::animate(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(1); }, nullptr);
    EXPECT_FLOAT_EQ(0.5f, view->layer()->presentation().opacity);
    advance(0.5);
    EXPECT_FLOAT_EQ(0.75f, view->layer()->presentation().opacity);
}

TEST_F(CALayerPresentationTest, ASpringViewAnimationOvershootsItsTarget) {
    const auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    // Sixty frames of 1/60 second cover the one-second spring. Its farthest point must pass 160,
    // more than 10 beyond 150, and just past the end it rests on 150.
    UIView::animate(
        1, 0, 0.3, 0, UIViewAnimationOptionNone,
        [&] {
            view->setCenter({150, 50});
        },
        nullptr);
    CGFloat farthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        advance(1.0 / 60);
        farthest = std::max(farthest, view->layer()->presentation().position.x);
    }
    EXPECT_GT(farthest, 160);
    advance(0.01);
    EXPECT_EQ(CGPointMake(150, 50), view->layer()->presentation().position);
}

}  // namespace
