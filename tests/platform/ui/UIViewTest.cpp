/*
 * Checks UIView's hit testing, coordinate conversion, autoresizing, layout passes and subview
 * moves by building small view trees and asserting on the result. Hit tests are read through
 * nameAt, which reports the accessibilityIdentifier of the view hitTest returns from the root, so
 * each expectation names the view expected to take the touch. Points and rectangles are in the
 * root's coordinates unless a call converts them. The table-driven tests rebuild their tree for
 * each case.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"

namespace {

// Makes a view with the given frame in the parent's coordinates, tags it with name for nameAt, and
// appends it, so a later child lies in front of an earlier one.
std::shared_ptr<UIView> child(const std::shared_ptr<UIView>& parent, CGRect frame,
                              const std::string& name) {
    auto view = std::make_shared<UIView>(frame);
    view->accessibilityIdentifier = name;
    parent->addSubview(view);
    return view;
}

// A null hit becomes "nothing", which no view here is called, so a miss still prints a readable
// mismatch.
std::string nameAt(const std::shared_ptr<UIView>& root, CGPoint point) {
    const auto hit = root->hitTest(point);
    return hit ? hit->accessibilityIdentifier : "nothing";
}

}  // namespace

TEST(UIViewTest, HitTestingSkipsHiddenTransparentAndUntouchableViews) {
    struct Case {
        const char* change;
        std::function<void(UIView&)> apply;
        const char* expected;
    };
    // The point (20, 20) lies in both back (0..50) and front (10..60); front is added last and
    // wins unless the change takes it out of hit testing. The two alpha cases put the cut-off
    // somewhere between 0.005 and 0.02.
    const std::vector<Case> cases = {
        {"none", [](UIView&) {}, "front"},
        {"hidden", [](UIView& v) { v.setHidden(true); }, "back"},
        {"transparent", [](UIView& v) { v.setAlpha(0.005); }, "back"},
        {"barely visible", [](UIView& v) { v.setAlpha(0.02); }, "front"},
        {"no interaction", [](UIView& v) { v.userInteractionEnabled = false; }, "back"},
    };
    for (const auto& c : cases) {
        // The tree is rebuilt for each case so one case's change cannot carry over to the next.
        const auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        root->accessibilityIdentifier = "root";
        const auto back = child(root, CGRectMake(0, 0, 50, 50), "back");
        const auto front = child(root, CGRectMake(10, 10, 50, 50), "front");
        c.apply(*front);
        EXPECT_EQ(c.expected, nameAt(root, {20, 20})) << c.change;
    }
}

TEST(UIViewTest, HitTestingFollowsTransformsOffsetsAndBounds) {
    const auto root = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
    root->accessibilityIdentifier = "root";
    const auto scroller = child(root, CGRectMake(0, 0, 100, 100), "scroller");
    scroller->setBounds(CGRectMake(0, 50, 100, 100));  // scrolled down by 50
    const auto content = child(scroller, CGRectMake(0, 60, 20, 20), "content");
    // Root (5, 15) lies in the scroller's frame; adding the bounds origin gives (5, 65) in the
    // scroller, inside content's rows 60..80.
    EXPECT_EQ("content", nameAt(root, {5, 15}));
    // Outside the scroller's bounds nothing below it is reached, even what sticks out.
    const auto outside = child(scroller, CGRectMake(0, 160, 20, 20), "outside");
    // Root (5, 115) is below the scroller's 100-point frame, although in the scroller's
    // coordinates it would be (5, 165), inside outside's rows 160..180.
    EXPECT_EQ("root", nameAt(root, {5, 115}));

    const auto turned = child(root, CGRectMake(150, 150, 40, 20), "turned");
    // A quarter turn about the centre (170, 160) makes the 40 x 20 view cover x 160..180 and y
    // 140..180 on screen.
    turned->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    EXPECT_EQ("turned", nameAt(root, {170, 175}));
    // (185, 162) lies in the unturned frame's x range 150..190 but not in the turned area, so the
    // transform, not the untransformed frame, decides the hit.
    EXPECT_EQ("root", nameAt(root, {185, 162}));
}

TEST(UIViewTest, ADisabledControlStillTakesTheTouch) {
    const auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    const auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 50, 50));
    button->accessibilityIdentifier = "button";
    root->addSubview(button);
    // Disabling changes whether the button acts, not whether hitTest returns it.
    button->setEnabled(false);
    EXPECT_EQ("button", nameAt(root, {10, 10}));
}

TEST(UIViewTest, RectanglesConvertThroughOffsetsAndTransforms) {
    const auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    const auto scroller = child(root, CGRectMake(0, 100, 320, 200), "scroller");
    scroller->setBounds(CGRectMake(0, 40, 320, 200));
    const auto cell = child(scroller, CGRectMake(10, 60, 100, 50), "cell");
    // The cell's y of 60, inside a scroller at y 100 scrolled by 40, lands at 100 + 60 - 40 = 120
    // in the root; x stays 10.
    EXPECT_EQ(CGRectMake(10, 120, 100, 50), cell->convertRectToView(cell->bounds(), root.get()));
    EXPECT_EQ(CGRectMake(10, 120, 100, 50), root->convertRectFromView(cell->bounds(), cell.get()));
    // The inverse: root (10, 120) is the cell's own origin.
    EXPECT_EQ(CGPointMake(0, 0), cell->convertPointFromView({10, 120}, root.get()));

    const auto scaled = child(root, CGRectMake(100, 100, 100, 100), "scaled");
    scaled->setTransform(CGAffineTransformMakeScale(2, 2));
    // Scaling is about the centre (150, 150), so the 100-point frame doubles to 200 and its origin
    // moves to 150 - 100 = 50.
    EXPECT_EQ(CGRectMake(50, 50, 200, 200), scaled->frame());
    // Bounds point (10, 20) is (-40, -30) from the bounds centre (50, 50); doubled that is (-80,
    // -60), which from the centre (150, 150) is (70, 90).
    EXPECT_EQ(CGPointMake(70, 90), scaled->convertPointToView({10, 20}, root.get()));
}

TEST(UIViewTest, AutoresizingShareGrowthBetweenTheFlexibleParts) {
    struct Case {
        UIViewAutoresizing mask;
        CGRect expected;
    };
    // The parent grows by 100 each way; the view starts with margins of 10 on every side, width 80
    // and height 30. Flexible parts share the growth in proportion to their sizes: with width and
    // right margin flexible, width gets 80 / 90 of 100, so 80 + 88.888... = 168.888....
    const std::vector<Case> cases = {
        {UIViewAutoresizingNone, CGRectMake(10, 10, 80, 30)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight,
         CGRectMake(10, 10, 180, 130)},
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin,
         CGRectMake(110, 110, 80, 30)},
        // Both margins flexible: the growth is shared in proportion (10 and 10).
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(60, 10, 80, 30)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(10, 10, 168.88888888888889, 30)},
    };
    for (const auto& c : cases) {
        const auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 50));
        const auto view = child(parent, CGRectMake(10, 10, 80, 30), "view");
        view->autoresizingMask = c.mask;
        parent->setFrame(CGRectMake(0, 0, 200, 150));
        // Each component is compared separately with EXPECT_DOUBLE_EQ because the proportional
        // case gives a width that is not a round number.
        EXPECT_DOUBLE_EQ(c.expected.origin.x, view->frame().origin.x) << c.mask;
        EXPECT_DOUBLE_EQ(c.expected.origin.y, view->frame().origin.y) << c.mask;
        EXPECT_DOUBLE_EQ(c.expected.size.width, view->frame().size.width) << c.mask;
        EXPECT_DOUBLE_EQ(c.expected.size.height, view->frame().size.height) << c.mask;
    }
}

TEST(UIViewTest, LayoutRunsFromTheHighestViewThatNeedsIt) {
    // Counts how often layoutSubviews runs on a view while still running the base behaviour.
    struct Counting : UIView {
        using UIView::UIView;
        int layouts = 0;
        void layoutSubviews() override {
            UIView::layoutSubviews();
            ++layouts;
        }
    };
    const auto parent = std::make_shared<Counting>(CGRectMake(0, 0, 100, 100));
    const auto inner = std::make_shared<Counting>(CGRectMake(0, 0, 10, 10));
    parent->addSubview(inner);
    // Asking only the inner view lays out its parent too, because the new tree needs layout from
    // its top; each runs once.
    inner->layoutIfNeeded();
    EXPECT_EQ(1, parent->layouts);
    EXPECT_EQ(1, inner->layouts);
    // With nothing changed since, a second call lays out nothing.
    inner->layoutIfNeeded();
    EXPECT_EQ(1, inner->layouts);
    // Resizing inner marks only inner, so the parent's call runs inner's layout again but not its
    // own.
    inner->setFrame(CGRectMake(0, 0, 20, 20));
    parent->layoutIfNeeded();
    EXPECT_EQ(1, parent->layouts);
    EXPECT_EQ(2, inner->layouts);
}

TEST(UIViewTest, MovingAViewKeepsOneParentAndItsLayerFollows) {
    const auto a = std::make_shared<UIView>();
    const auto b = std::make_shared<UIView>();
    const auto moved = child(a, CGRectZero, "moved");
    const auto shape = CALayer::layer();
    b->layer()->addSublayer(shape);
    const auto other = child(b, CGRectZero, "other");
    // moved leaves a for b and is placed before other; shape was added straight to b's layer, not
    // through a view.
    b->insertSubviewBelow(moved, other.get());
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(b.get(), moved->superview());
    EXPECT_THAT(b->subviews(), testing::ElementsAre(moved, other));
    // The moved view's layer goes directly below other's layer, so the plain sublayer shape stays
    // first.
    EXPECT_THAT(b->layer()->sublayers(),
                testing::ElementsAre(shape, moved->layer(), other->layer()));
    // A view never goes into its own subtree.
    moved->addSubview(b);
    // b already holds moved, so putting b under moved would make a loop; the call leaves b without
    // a superview.
    EXPECT_EQ(nullptr, b->superview());
}
