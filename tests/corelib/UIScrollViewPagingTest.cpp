/*
 * Tests the paging helpers on a scroll view. centeredPage maps the horizontal content offset to
 * the nearest page, where one page is the view's width. setCenteredPage scrolls to a page's
 * offset, either at once or through an animation that the UITest fixture's advance moves forward.
 */
#include <memory>

#include <gtest/gtest.h>

#include "corelib/UIScrollView+Paging.h"
#include "tests/platform/ui/UITestEnvironment.h"

class UIScrollViewPagingTest : public UITest {};

TEST_F(UIScrollViewPagingTest, TheCentredPageIsTheNearestToTheOffset) {
    struct Case {
        CGFloat width;
        CGFloat offset;
        long page;
    };
    // With a width of 320, an offset of 159 is 0.497 of a page and rounds to page 0, while 160 is
    // exactly half a page and rounds up to 1. An offset of -200 gives -0.625 and page -1, so
    // negative offsets are not clamped to page 0.
    const Case cases[] = {
        {320, 0, 0},
        {320, 159, 0},
        {320, 160, 1},
        {320, 640, 2},
        {320, -200, -1},
        // No width, no pages: page 0 rather than a division by zero.
        {0, 0, 0},
        {0, 500, 0},
    };
    for (const Case& c : cases) {
        UIScrollView scrollView(CGRectMake(0, 0, c.width, 100));
        scrollView.setContentSize({2000, 100});
        scrollView.setContentOffset({c.offset, 0});
        EXPECT_EQ(c.page, centeredPage(scrollView)) << c.width << " at " << c.offset;
    }
}

TEST_F(UIScrollViewPagingTest, SettingThePageScrollsToItsOffsetAtOnceOrAnimated) {
    auto scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 100));
    scrollView->setContentSize({1280, 100});
    // The vertical offset of 30 lets the next check show that setting a page also brings y back to
    // 0.
    scrollView->setContentOffset({0, 30});
    setCenteredPage(*scrollView, 2);
    EXPECT_EQ(CGPointMake(640, 0), scrollView->contentOffset());

    // Animated, the offset stays at 640 until the clock passes the animation's duration plus one
    // frame.
    setCenteredPage(*scrollView, 1, true);
    EXPECT_EQ(CGPointMake(640, 0), scrollView->contentOffset());
    advance(UIScrollView::kScrollAnimationDuration + UIScrollView::kFrameInterval);
    EXPECT_EQ(CGPointMake(320, 0), scrollView->contentOffset());
    EXPECT_EQ(1, centeredPage(*scrollView));
}
