/*
 * Tests the dashboard header, loaded from its nib at the screen's width and 64 points tall. Button
 * taps reach only the delegate operations that exist, and the header does not keep its delegate
 * alive. Colours and edge constraints follow the style helper's indent, the logo and icon spacing
 * shrink on small phones, and the three buttons fade in under one animation.
 */
#include <gmock/gmock.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVHeaderView.h"
#include "app/Views/QVNibs.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/app/Views/InNib.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;

namespace {

// Implements search and settings, not the live stream.
class PartialDelegate : public QVHeaderDelegate {
  public:
    // Each call is recorded with the header that sent it, so tests can check both the order and
    // the sender.
    bool headerViewDidSelectSearch(QVHeaderView& header) override {
        seen.push_back({"search", &header});
        return true;
    }
    bool headerViewDidSelectSettings(QVHeaderView& header) override {
        seen.push_back({"settings", &header});
        return true;
    }
    // Calls in arrival order, as the operation's name and the sending header.
    std::vector<std::pair<std::string, QVHeaderView*>> seen;
};

class QVHeaderViewTest : public UITest {
  protected:
    QVHeaderViewTest() { QVRegisterNibs(); }

    // Laid out before returning, so the constraint constants and frames the tests read are already
    // applied.
    static std::shared_ptr<QVHeaderView> header() {
        auto view = lumora::test::loadInNib<QVHeaderView>(
            CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 64));
        view->layoutIfNeeded();
        return view;
    }
    // Sends the touch-up-inside actions directly, without hit testing. The lock is not checked, so
    // the button must still be alive.
    static void tap(const std::weak_ptr<UIButton>& button) {
        button.lock()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
};

TEST_F(QVHeaderViewTest, ButtonTapsReachTheDelegateOperationsItImplements) {
    const auto view = header();
    const auto delegate = std::make_shared<PartialDelegate>();
    view->setHeaderDelegate(delegate);
    tap(view->searchButton);
    // PartialDelegate has no live stream operation, so this tap must add nothing to seen.
    tap(view->livestreamButton);
    tap(view->settingsButton);
    ASSERT_EQ(delegate->seen.size(), 2u);
    EXPECT_EQ(delegate->seen[0], std::make_pair(std::string("search"), view.get()));
    EXPECT_EQ(delegate->seen[1].first, "settings");
}

TEST_F(QVHeaderViewTest, TapsWithoutADelegateOrAfterItWentDoNothing) {
    const auto view = header();
    tap(view->searchButton);
    auto delegate = std::make_shared<PartialDelegate>();
    view->setHeaderDelegate(delegate);
    // Dropping the only strong reference must leave the header with no delegate, and the later tap
    // must reach nothing.
    delegate.reset();
    tap(view->searchButton);
    EXPECT_EQ(view->headerDelegate(), nullptr);
}

TEST_F(QVHeaderViewTest, TheBandIsDarkAndFollowsTheSectionIndent) {
    const auto view = header();
    EXPECT_EQ(view->outerView.lock()->backgroundColor(), QVStyleHelper::headerBackgroundColor());
    EXPECT_EQ(view->dividerView.lock()->backgroundColor(), QVStyleHelper::headerBackgroundColor());
    const CGFloat indent = QVStyleHelper::dashboardTitlesIndent();
    EXPECT_EQ(view->headerLeadingConstraint.lock()->constant(), indent);
    // The trailing inset is the indent less 7 points. For an indent of 20, the settings button
    // would end 13 points short of the right edge.
    EXPECT_EQ(view->headerTrailingConstraint.lock()->constant(), indent - 7);
    const auto settings = view->settingsButton.lock();
    EXPECT_EQ(CGRectGetMaxX(settings->convertRectToView(settings->bounds(), view.get())),
              view->bounds().size.width - (indent - 7));
}

// One device profile, with the logo size and menu icon spacing the header must set for it; device
// names the instantiated case.
struct LogoCase {
    const char* device;
    DeviceProfile profile;
    CGSize logo;
    CGFloat spacing;
};

class QVHeaderViewLogoTest : public QVHeaderViewTest,
                             public testing::WithParamInterface<LogoCase> {};

TEST_P(QVHeaderViewLogoTest, SmallPhonesGetASmallerLogoAndNoIconSpacing) {
    // The profile stays in force while the header is loaded, so the nib's sizing sees it.
    DeviceProfileScope device(GetParam().profile);
    const auto view = header();
    EXPECT_EQ(view->logoWidthConstraint.lock()->constant(), GetParam().logo.width);
    EXPECT_EQ(view->logoHeightConstraint.lock()->constant(), GetParam().logo.height);
    // Each of the six spacing constraints must carry the case's spacing: 0 on small phones, 10
    // elsewhere.
    ASSERT_EQ(view->verticalSpacingMenuIconConstraints.size(), 6u);
    for (const auto& spacing : view->verticalSpacingMenuIconConstraints) {
        EXPECT_EQ(spacing->constant(), GetParam().spacing);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, QVHeaderViewLogoTest,
                         testing::Values(LogoCase{"small", smallPhone(), {152, 30}, 0},
                                         LogoCase{"regular", regularPhone(), {182, 36}, 10},
                                         LogoCase{"pad", tablet(), {182, 36}, 10}),
                         [](const auto& info) { return std::string(info.param.device); });

TEST_F(QVHeaderViewTest, TheButtonsFadeInTogether) {
    const auto view = header();
    UIViewAnimation::clearRecorded();
    // One recorded animation of 0.3 s must cover all three buttons, each ending at alpha 1.
    view->fadeInButtons();
    ASSERT_EQ(UIViewAnimation::recorded().size(), 1u);
    const auto& fade = UIViewAnimation::recorded().front();
    EXPECT_EQ(fade.duration, 0.3);
    for (const auto& button : {view->settingsButton, view->searchButton, view->livestreamButton}) {
        EXPECT_TRUE(fade.changed(*button.lock()));
        EXPECT_EQ(button.lock()->alpha(), 1);
    }
}

}  // namespace
