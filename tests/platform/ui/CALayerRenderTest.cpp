/*
 * Builds small view and layer trees, renders each one through renderInContext into a
 * RecordingContext, and checks the exact list of drawing calls it recorded. Every call is matched
 * as text, so positions are in the root's coordinates, saves and restores must pair up, and
 * nothing extra may be drawn. The cases cover placement and order, translucent groups, shape and
 * gradient content, trimmed strokes, labels, image views, and content drawn while a frame
 * animates.
 */
#include <gmock/gmock.h>

#include "platform/foundation/Clock.h"
#include "platform/ui/CAGradientLayer.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIBezierPath.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/platform/ui/RecordingContext.h"

using testing::ElementsAre;
using testing::IsEmpty;

// The faded view sits at the card's origin (10,20) plus its own (5,5), which gives (15,25). The
// card's border is stroked after its subviews, inset by half its width: a width of 2 gives [10+1,
// 20+1, 50-2 x 40-2] = [11,21 48x38]. The hidden view adds no calls at all.
TEST(CALayerRenderTest, TheTraversalDrawsEachLayerInItsPlaceAndOrder) {
    const auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    root->setBackgroundColor(UIColor::blackColor());

    const auto card = std::make_shared<UIView>(CGRectMake(10, 20, 50, 40));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->cornerRadius = 8;
    card->setClipsToBounds(true);
    card->layer()->borderWidth = 2;
    card->layer()->borderColor = UIColor::redColor();
    root->addSubview(card);

    const auto faded = std::make_shared<UIView>(CGRectMake(5, 5, 10, 10));
    faded->setBackgroundColor(UIColor::blueColor());
    faded->setAlpha(0.5);
    card->addSubview(faded);

    const auto hidden = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    hidden->setBackgroundColor(UIColor::greenColor());
    hidden->setHidden(true);
    root->addSubview(hidden);

    RecordingContext context;
    root->layer()->renderInContext(context);
    EXPECT_THAT(context.calls,
                ElementsAre("fill [0,0 100x100] rgba(0,0,0,1)", "save",
                            // the card, at its place, rounded and clipped, bordered last
                            "save", "fill path [10,20 50x40] rgba(1,1,1,1)", "save",
                            "clip path [10,20 50x40]",
                            // a lone translucent layer draws at its alpha
                            "save", "alpha 0.5", "fill [15,25 10x10] rgba(0,0,1,1)", "save",
                            "restore", "restore", "restore",
                            "stroke [11,21 48x38] rgba(1,0,0,1) width 2", "restore", "restore"));
}

// The group spans 0..50 and its sublayer spans 40..60 on each axis, so the union clipped before
// the group opens is [0,0 60x60]. None of these layers is given a background, so no fill appears
// inside the group.
TEST(CALayerRenderTest, TranslucentLayersWithSublayersDrawAsOneGroup) {
    const auto root = CALayer::layer();
    root->bounds = CGRectMake(0, 0, 100, 100);
    const auto group = CALayer::layer();
    group->setFrame(CGRectMake(0, 0, 50, 50));
    group->opacity = 0.25;
    const auto overhanging = CALayer::layer();
    overhanging->setFrame(CGRectMake(40, 40, 20, 20));
    group->addSublayer(overhanging);
    root->addSublayer(group);
    RecordingContext context;
    root->renderInContext(context);
    // The group's surface covers the layer and what hangs over its edge, no more.
    EXPECT_THAT(context.calls, ElementsAre("save", "save", "clip [0,0 60x60]", "group 0.25", "save",
                                           "save", "save", "restore", "restore", "restore",
                                           "end group", "restore", "restore"));
}

TEST(CALayerRenderTest, ShapeAndGradientLayersDrawTheirContent) {
    const auto shape = CAShapeLayer::layer();
    shape->bounds = CGRectMake(0, 0, 80, 80);
    shape->path = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 80, 80)).CGPath();
    shape->fillColor = UIColor::clearColor();
    shape->strokeColor = UIColor::whiteColor();
    shape->stroke.lineWidth = 3;
    RecordingContext context;
    shape->renderInContext(context);
    // With a clear fill, only the stroke is recorded, over the oval's 80x80 box.
    EXPECT_THAT(context.calls,
                ElementsAre("save", "stroke [0,0 80x80] rgba(1,1,1,1) width 3", "restore"));

    const auto gradient = CAGradientLayer::layer();
    gradient->bounds = CGRectMake(0, 0, 20, 40);
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    RecordingContext gradientContext;
    gradient->renderInContext(gradientContext);
    // No start or end point is set here, and the gradient runs from top centre to bottom centre:
    // half of width 20 gives x = 10, going from y = 0 to the height 40.
    EXPECT_THAT(gradientContext.calls,
                ElementsAre("save", "save", "clip [0,0 20x40]",
                            "gradient 2 colours (10,0) to (10,40)", "restore", "restore"));
}

TEST(CALayerRenderTest, AShapeStrokesOnlyItsPartBetweenStrokeStartAndEnd) {
    const auto shape = CAShapeLayer::layer();
    shape->bounds = CGRectMake(0, 0, 80, 80);
    shape->path = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 80, 80)).CGPath();
    shape->fillColor = UIColor::clearColor();
    shape->strokeColor = UIColor::whiteColor();
    shape->stroke.lineWidth = 5;
    // The first quarter of the circle runs from its right-hand point down to its bottom.
    shape->strokeEnd = 0.25;
    // That quarter goes from (80,40) to (40,80), so the box of the stroked part is [40,40 40x40].
    RecordingContext quarter;
    shape->renderInContext(quarter);
    EXPECT_THAT(quarter.calls,
                ElementsAre("save", "stroke [40,40 40x40] rgba(1,1,1,1) width 5", "restore"));
    // The second quarter starts at the bottom point (40,80) and ends at the left-hand point, whose
    // x is 0.
    const auto part = shape->path->trimmed(0.25, 0.5);
    EXPECT_NEAR(part.elements().front().points[0].x, 40, 0.01);
    EXPECT_NEAR(part.elements().front().points[0].y, 80, 0.01);
    EXPECT_NEAR(part.currentPoint().x, 0, 0.01);
    // Nothing is stroked when the part is empty, and out-of-range fractions are clamped.
    shape->strokeEnd = 0;
    RecordingContext none;
    shape->renderInContext(none);
    EXPECT_THAT(none.calls, ElementsAre("save", "restore"));
    // The fractions -1 and 2 clamp to 0 and 1, so the whole oval's 80x80 box comes back.
    const CGRect whole = shape->path->trimmed(-1, 2).boundingBox();
    EXPECT_NEAR(whole.size.width, 80, 1e-6);
    EXPECT_NEAR(whole.size.height, 80, 1e-6);
}

TEST(CALayerRenderTest, LabelsAndImageViewsDrawThroughTheirLayers) {
    const auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 200, 50));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("Hi");
    RecordingContext context;
    label->layer()->renderInContext(context);
    // Estimated without fonts: two characters of 5 points, a line of 12; centred vertically.
    EXPECT_THAT(context.calls, ElementsAre("save", "text \"Hi\" [0,19 200x12] lines 1", "restore"));

    // A 20x10 bitmap at scale 1, aspect-fitted into 40x40, scales by 2 to 40x20 and is centred:
    // (40 - 20) / 2 = 10 from the top.
    CGBitmap bitmap(20, 10);
    const auto imageView =
        std::make_shared<UIImageView>(UIImage::imageWithBitmap(std::move(bitmap), 1));
    imageView->setFrame(CGRectMake(0, 0, 40, 40));
    imageView->contentMode = UIViewContentMode::ScaleAspectFit;
    RecordingContext imageContext;
    imageView->layer()->renderInContext(imageContext);
    EXPECT_THAT(imageContext.calls, ElementsAre("save", "image bitmap [0,10 40x20]", "restore"));

    // Once the image view is hidden, its layer adds nothing, so only the parent's own save and
    // restore remain.
    imageView->setHidden(true);
    const auto parent = CALayer::layer();
    parent->addSublayer(imageView->layer());
    RecordingContext nothing;
    parent->renderInContext(nothing);
    EXPECT_THAT(nothing.calls, ElementsAre("save", "restore"));
}

// The frame animates linearly from 40x20 to 80x40 over one second. Advancing the clock by 0.5 puts
// the drawn size halfway, at 60x30, rather than at the final frame. The bitmap's 2:1 shape matches
// the frame, so the image fills it exactly.
TEST(CALayerRenderTest, ContentIsDrawnAtTheSizeShownWhileTheSizeAnimates) {
    ManualClockScope clock;
    const auto imageView =
        std::make_shared<UIImageView>(UIImage::imageWithBitmap(CGBitmap(20, 10), 1));
    imageView->setFrame(CGRectMake(0, 0, 40, 20));
    UIView::animate(
        1, 0, UIViewAnimationOptionCurveLinear,
        [&] { imageView->setFrame(CGRectMake(0, 0, 80, 40)); }, nullptr);
    clock.advance(0.5);
    RecordingContext halfway;
    imageView->layer()->renderInContext(halfway);
    EXPECT_THAT(halfway.calls, ElementsAre("save", "image bitmap [0,0 60x30]", "restore"));
}
