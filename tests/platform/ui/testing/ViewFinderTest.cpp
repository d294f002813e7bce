/*
 * Checks ViewFinder against the fixture window. Lookup by identifier includes hidden views and can
 * be limited to one root view. Lookup by text finds only what is visible. Lookup by class lists
 * higher windows first.
 */
#include "platform/ui/testing/ViewFinder.h"

#include "tests/platform/ui/testing/UITestingFixture.h"

using ViewFinderTest = UITestingFixture;

TEST_F(ViewFinderTest, FindsByIdentifierHiddenOrNot) {
    EXPECT_EQ(play_, ViewFinder().viewWithAccessibilityIdentifier("play"));
    EXPECT_EQ(later_, ViewFinder().viewWithAccessibilityIdentifier("later"));
    EXPECT_EQ(nullptr, ViewFinder().viewWithAccessibilityIdentifier("missing"));
    // Searching from the panel covers only the panel's subtree, which does not hold the button.
    EXPECT_EQ(nullptr, ViewFinder(panel_).viewWithAccessibilityIdentifier("play"));
}

TEST_F(ViewFinderTest, FindsOnlyTextAPersonCanSee) {
    EXPECT_EQ(tonight_, ViewFinder().viewWithText("Tonight"));
    // The button and the label showing its title.
    const auto play = ViewFinder().viewsWithText("Play");
    ASSERT_EQ(2u, play.size());
    EXPECT_EQ(play_, play[0]);
    EXPECT_EQ(play_->titleLabel(), play[1]);
    EXPECT_EQ(nullptr, ViewFinder().viewWithText("Later"));
    // A fully transparent view counts as unseen, just like a hidden one.
    tonight_->setAlpha(0);
    EXPECT_EQ(nullptr, ViewFinder().viewWithText("Tonight"));
    window_->setHidden(true);
    EXPECT_EQ(nullptr, ViewFinder().viewWithText("Play"));
}

TEST_F(ViewFinderTest, FindsByClassInTheHighestWindowFirst) {
    auto alert = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
    alert->windowLevel = UIWindowLevelAlert;
    auto ok = std::make_shared<UIButton>(CGRect{{0, 0}, {10, 10}});
    alert->addSubview(ok);
    alert->makeKeyAndVisible();
    // The alert window sits at a higher level, so its button comes first.
    const auto buttons = ViewFinder().viewsOfClass<UIButton>();
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ(ok, buttons[0]);
    EXPECT_EQ(play_, buttons[1]);
    // Limited to window_, so the alert's views are left out. The three labels are Tonight, Later
    // and the button's title label.
    EXPECT_EQ(3u, ViewFinder(window_).viewsOfClass<UILabel>().size());  // with the title label
    alert->setHidden(true);
}
