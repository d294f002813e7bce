/*
 * Walks the signed-out flow on a chosen device profile: onboarding with its auto-advancing
 * carousel, the registration and log-in landings, the card's action button, banner and keyboard
 * insets, and the small-phone and pad layouts. Before each test the fixture turns on detailed
 * static tracking, so carousel swipes reach the analytics pipeline. It keeps the flow in an
 * optional, so a test can drop it and build another under a different device profile. Time moves
 * only through advance, so timer intervals are measured on the test clock.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"
#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVPreloginLandingViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVBoldSplit.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/testing/Finger.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAnalyticsConfiguration.h"
#include "shared/Models/QVAppParams.h"
#include "tests/app/Controllers/Prelogin/PreloginFlow.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace lumora::test {
namespace {

class QVPreloginFlowTest : public ScreenTest {
  protected:
    // Defaults to a phone; the keyboard tests pass their case's profile through here.
    explicit QVPreloginFlowTest(const DeviceProfile& device = DeviceProfile::phone())
        : ScreenTest(device) {
        // The carousel's swipe actions go out only with detailed static tracking.
        auto appParams = std::make_shared<QVAppParams>();
        appParams->analyticsConfiguration = std::make_shared<QVAnalyticsConfiguration>();
        appParams->analyticsConfiguration->detailedStaticTracking = true;
        QVAppParamsHelper::sharedInstance()->setAppParams(appParams);
    }

    // Built in place along with the fixture. reset destroys this flow before a new device scope is
    // entered, and emplace builds a fresh flow under that scope.
    std::optional<PreloginFlow> flow{std::in_place, *this};

    // The carousel's horizontal offset: 0 on the first page and the view's width on the second.
    static CGFloat carouselOffset(const QVPreloginOnboardingViewController& step) {
        return step.pageView.lock()->contentOffset().x;
    }
};

// A fresh flow holds one card with no back button, no footer view and no footer title. The card's
// content fades in over 0.6 s while the navigation view runs a 0.3 s transition, and the
// onboarding screen is sent once.
TEST_F(QVPreloginFlowTest, AFreshFlowFadesInOnboardingInItsRootCard) {
    flow->present();
    const auto card = flow->topCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(flow->navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(card->backButton.lock()->isHidden());
    EXPECT_TRUE(card->footerView.expired());
    EXPECT_FALSE(card->footerButton.lock()->attributedTitleForState(UIControlStateNormal));
    EXPECT_EQ(card->headerContainerView.lock()->alpha(), 1);
    const auto& fades = UIViewAnimation::recorded();
    EXPECT_TRUE(std::any_of(fades.begin(), fades.end(), [&](const UIViewAnimationRecord& r) {
        return r.duration == 0.6 && r.changed(*card->contentView.lock());
    }));
    const auto transition = flow->navigation->view()->layer()->animationForKey(kCATransition);
    ASSERT_NE(transition, nullptr);
    EXPECT_DOUBLE_EQ(transition->duration, 0.3);
    EXPECT_EQ(PreloginFlow::sent("prelogin-onboarding"), 1);
    // The carousel takes what the buttons leave of the card.
    auto& step = *flow->onboarding;
    EXPECT_NEAR(step.pageView.lock()->frame().size.height +
                    step.registerButton.lock()->frame().size.height +
                    step.loginButton.lock()->frame().size.height,
                card->contentView.lock()->frame().size.height, 2.5);
}

// The first move is due 4.5 s in, and 0.3 s more is allowed for its scroll, so the carousel sits
// on page two (offset equal to the width) after 4.8 s. It returns to page zero 4.5 s later. Each
// move sends a swipe event named after the page reached, so swipe-2 comes first and then swipe-1.
TEST_F(QVPreloginFlowTest, TheCarouselAlternatesEveryFourAndAHalfSeconds) {
    flow->present();
    auto& step = *flow->onboarding;
    const CGFloat width = step.view()->bounds().size.width;
    advance(4.5 + 0.3);
    EXPECT_DOUBLE_EQ(carouselOffset(step), width);
    EXPECT_EQ(step.pageControl->currentPage(), 1);
    advance(4.5);
    EXPECT_DOUBLE_EQ(carouselOffset(step), 0);
    EXPECT_EQ(step.pageControl->currentPage(), 0);
    const auto names = PreloginFlow::analytics();
    EXPECT_EQ(PreloginFlow::count(names, "registration-image-swipe-2"), 1);
    EXPECT_EQ(PreloginFlow::count(names, "registration-image-swipe-1"), 1);
}

TEST_F(QVPreloginFlowTest, RepeatedAppearancesKeepOneCarouselTimer) {
    flow->present();
    auto& step = *flow->onboarding;
    for (int i = 0; i < 3; ++i) {
        step.viewWillAppear(false);
    }
    advance(4.5 + 0.3);
    EXPECT_EQ(PreloginFlow::sent("registration-image-swipe-2"), 1);
    step.viewWillDisappear(false);
    EXPECT_EQ(step.carouselScrollTimer, nullptr);
    advance(10);
    EXPECT_EQ(PreloginFlow::sent("registration-image-swipe-1"), 0);
}

// The drag lands on page two, and the interval is then counted from the snap. The flow started
// near time 0, and the drag ends at about 2.61 s. Had the original timer run on, its 4.5 s fire
// would fall inside the 4.4 s wait and move the carousel. Instead the carousel is still on page
// two 4.4 s after the snap and back on page zero by 4.9 s.
TEST_F(QVPreloginFlowTest, ADragLetGoBetweenPagesSnapsAndRestartsTheInterval) {
    flow->present();
    auto& step = *flow->onboarding;
    const CGFloat width = step.view()->bounds().size.width;
    const auto carousel = step.pageView.lock();
    advance(2);
    // Past half-way, let go without momentum.
    carousel->simulateDrag({-width * 0.6, 0});
    advance(0.6);
    EXPECT_DOUBLE_EQ(carouselOffset(step), width);
    EXPECT_EQ(step.pageControl->currentPage(), 1);
    // The next advance comes a full interval after the snap.
    const double snapped = clock().clock().now();
    advance(4.4);
    EXPECT_DOUBLE_EQ(carouselOffset(step), width);
    advance(0.5);
    EXPECT_DOUBLE_EQ(carouselOffset(step), 0);
    EXPECT_GT(clock().clock().now() - snapped, 4.5);
}

// The run loop is checked by the timer's label. Once the last reference to the step is gone,
// nothing with that label is still scheduled.
TEST_F(QVPreloginFlowTest, AReleasedOnboardingTakesItsCarouselTimerWithIt) {
    auto step = std::make_shared<QVPreloginOnboardingViewController>();
    step->view();
    step->viewWillAppear(false);
    ASSERT_TRUE(
        RunLoop::main().isScheduled(QVPreloginOnboardingViewController::kCarouselTimerLabel));
    step.reset();
    EXPECT_FALSE(
        RunLoop::main().isScheduled(QVPreloginOnboardingViewController::kCarouselTimerLabel));
}

// A zero-size view gives the carousel no width to count pages by, and a scroll then still reports
// page zero.
TEST_F(QVPreloginFlowTest, ACarouselWithoutWidthReadsPageZero) {
    auto step = std::make_shared<QVPreloginOnboardingViewController>();
    step->view()->setFrame(CGRectZero);
    step->scrollViewDidScroll(*step->pageView.lock());
    EXPECT_EQ(step->pageControl->currentPage(), 0);
}

// Get started pushes the registration landing. The back button then shows, the carousel timer
// stops and the landing's screen is sent. Back pops to one card, restarts the timer and sends the
// onboarding screen a second time.
TEST_F(QVPreloginFlowTest, GetStartedPushesTheRegistrationLandingAndBackReturns) {
    flow->present();
    ASSERT_EQ(Finger::tapView(*flow->onboarding->registerButton.lock()), TapOutcome::Delivered);
    flow->advance();
    EXPECT_EQ(flow->stackOfSteps(), (std::vector<std::string>{"QVPreloginOnboardingViewController",
                                                              "QVPreloginLandingViewController"}));
    const auto card = flow->topCard();
    EXPECT_FALSE(card->backButton.lock()->isHidden());
    EXPECT_EQ(flow->onboarding->carouselScrollTimer, nullptr);
    EXPECT_EQ(PreloginFlow::sent("prelogin-registration-landing"), 1);

    ASSERT_EQ(Finger::tapView(*card->backButton.lock()), TapOutcome::Delivered);
    flow->advance();
    EXPECT_EQ(flow->navigation->viewControllers().size(), 1u);
    EXPECT_NE(flow->onboarding->carouselScrollTimer, nullptr);
    EXPECT_EQ(PreloginFlow::sent("prelogin-onboarding"), 2);
}

// From the registration landing, the footer link swaps the landing for the log-in method step.
// Onboarding stays first by name, but in a new controller rather than the one presented.
TEST_F(QVPreloginFlowTest, TheFooterLinkLeavesOnboardingUnderTheLogInLanding) {
    flow->present();
    Finger::tapView(*flow->onboarding->registerButton.lock());
    flow->advance();
    const auto link = flow->topCard()->footerButton.lock();
    const auto title = link->attributedTitleForState(UIControlStateNormal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Already have an account? Log in");
    ASSERT_EQ(Finger::tapView(*link), TapOutcome::Delivered);
    flow->advance();
    EXPECT_EQ(flow->stackOfSteps(), (std::vector<std::string>{"QVPreloginOnboardingViewController",
                                                              "QVLoginMethodViewController"}));
    EXPECT_NE(std::dynamic_pointer_cast<QVPreloginContainerViewController>(
                  flow->navigation->viewControllers().front())
                  ->contentViewController(),
              flow->onboarding);
}

// Tapping the e-mail row sets its top constraint from its resting value to 0 at once. While the
// row slides, taps go nowhere: the Facebook button starts no loading animation and no card is
// pushed. After 0.31 s the registration step is on top and the row has lost focus. Going back
// restores both the constant and touch.
TEST_F(QVPreloginFlowTest, TappingTheEmailRowSlidesItUpThenPushesTheNextStep) {
    flow->present();
    Finger::tapView(*flow->onboarding->registerButton.lock());
    flow->advance();
    const auto landing = flow->topStep<QVPreloginLandingViewController>();
    ASSERT_NE(landing, nullptr);
    const auto top = landing->emailTopConstraint.lock();
    const CGFloat down = top->constant();
    EXPECT_GT(down, 0);
    const auto row = landing->emailFieldView.lock();
    ASSERT_EQ(Finger::tapView(*row->textField()), TapOutcome::Delivered);
    EXPECT_EQ(top->constant(), 0);
    // During the slide neither the row nor the social button takes a touch.
    Finger::tapView(*landing->facebookButton.lock());
    EXPECT_EQ(landing->loadingAnimationView, nullptr);
    EXPECT_EQ(flow->navigation->viewControllers().size(), 2u);
    flow->advance(0.31);
    EXPECT_EQ(flow->stackOfSteps().back(), "QVRegistrationViewController");
    EXPECT_FALSE(row->textField()->isFirstResponder());

    // Back: the row slides down again.
    flow->topCard()->navigateBack();
    flow->advance();
    EXPECT_DOUBLE_EQ(top->constant(), down);
    EXPECT_TRUE(landing->view()->userInteractionEnabled);
}

// A Facebook failure notice opens the log-in landing's banner. Its height constraint grows past
// 20, and the e-mail row moves down by exactly that height. A tap on the background closes the
// banner to 0, and the row returns to its resting value.
TEST_F(QVPreloginFlowTest, TheLogInLandingsBannerOpensOnAFailureNoticeAndClosesOnATap) {
    flow->present();
    Finger::tapView(*flow->onboarding->loginButton.lock());
    flow->advance();
    const auto step = flow->topStep<QVLoginMethodViewController>();
    ASSERT_NE(step, nullptr);
    const auto title =
        flow->topCard()->footerButton.lock()->attributedTitleForState(UIControlStateNormal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Forgot your password? Reset it");
    const auto top = step->emailTopConstraint.lock();
    const CGFloat down = top->constant();

    NSNotificationCenter::defaultCenter().postNotificationName(kQVFacebookActionDidFail);
    flow->advance(0.31);
    EXPECT_TRUE(step->isErrorMessageDisplayed());
    const CGFloat banner = step->errorBanner.heightConstraint->constant();
    EXPECT_GT(banner, 20);
    EXPECT_DOUBLE_EQ(top->constant(), down + banner);
    EXPECT_EQ(step->errorBanner.view.lock()->alertLabel.lock()->text(),
              "Something went wrong. Please try again.");

    NSNotificationCenter::defaultCenter().postNotificationName(kQVBackgroundWasTapped);
    flow->advance(0.31);
    EXPECT_FALSE(step->isErrorMessageDisplayed());
    EXPECT_EQ(step->errorBanner.heightConstraint->constant(), 0);
    EXPECT_DOUBLE_EQ(top->constant(), down);
}

// The button follows enableButton from the step on screen. A notification with no object leaves it
// as it is. Once the forgot-password step is pushed, the log-in step's calls no longer reach the
// button.
TEST_F(QVPreloginFlowTest, TheActionButtonFollowsTheStepWhileTheCardIsOnScreen) {
    flow->present();
    flow->navigation->navigateToEmailLoginWithAnimation(false);
    flow->advance();
    const auto card = flow->topCard();
    const auto button = card->actionButton.lock();
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "LOG IN");
    EXPECT_FALSE(button->isEnabled());
    const auto step = flow->topStep<QVLoginViewController>();
    step->enableButton(true);
    EXPECT_TRUE(button->isEnabled());
    // An object of any other kind changes nothing.
    NSNotificationCenter::defaultCenter().postNotificationName(kQVPreloginButtonShouldEnable,
                                                               nullptr, {{"enabled", "no"}});
    EXPECT_TRUE(button->isEnabled());

    flow->navigation->navigateToForgotPasswordFlow();
    flow->advance();
    step->enableButton(false);
    EXPECT_TRUE(button->isEnabled());
}

// A device profile and the height of keyboard it is tested with.
struct KeyboardCase {
    const char* name;
    DeviceProfile device;
    CGFloat keyboardHeight;
};

class QVPreloginKeyboardTest : public QVPreloginFlowTest,
                               public testing::WithParamInterface<KeyboardCase> {
  protected:
    // gtest sets the parameter before the fixture is built, so GetParam can choose the device
    // here.
    QVPreloginKeyboardTest() : QVPreloginFlowTest(GetParam().device) {}
};

// The card's bottom padding is the space its footer already covers: on a pad the footer view plus
// 102 points, and on a phone the footer view, the link and the link's two margins. A keyboard
// insets the scroll view by its height less that padding, and never below zero. With a padding of
// 150 and a 313-point keyboard the inset is 163. Hiding the keyboard zeroes the inset.
TEST_P(QVPreloginKeyboardTest, TheKeyboardInsetsTheCardsScrollViewAndNeverBelowZero) {
    flow->present();
    flow->navigation->navigateToEmailLoginWithAnimation(false);
    flow->advance();
    const auto card = flow->topCard();
    const auto scrollView = card->contentView.lock();
    const CGFloat padding = card->bottomPadding();
    const bool pad = GetParam().device.idiom == UIUserInterfaceIdiom::Pad;
    EXPECT_DOUBLE_EQ(padding, pad ? card->footerView.lock()->frame().size.height + 102
                                  : card->footerView.lock()->frame().size.height +
                                        card->footerButton.lock()->frame().size.height +
                                        card->footerTextTopConstraint.lock()->constant() +
                                        card->footerTextBottomConstraint.lock()->constant());
    // The second height, half the padding, is always smaller than the padding, so it checks the
    // floor at zero.
    for (const CGFloat height : {GetParam().keyboardHeight, padding / 2}) {
        NSNotificationCenter::defaultCenter().postNotificationName(
            UIKeyboardWillShowNotification, nullptr,
            {{UIKeyboardFrameEndUserInfoKey, NSValueWithCGRect(CGRectMake(0, 0, 320, height))}});
        EXPECT_DOUBLE_EQ(scrollView->contentInset.bottom, std::max<CGFloat>(0, height - padding));
        // The scroll indicators are inset just as the content is.
        EXPECT_EQ(scrollView->scrollIndicatorInsets, scrollView->contentInset);
    }
    NSNotificationCenter::defaultCenter().postNotificationName(UIKeyboardWillHideNotification);
    EXPECT_EQ(scrollView->contentInset, UIEdgeInsetsZero);
}

// The lambda names the instances phone and pad after each case's name.
INSTANTIATE_TEST_SUITE_P(Devices, QVPreloginKeyboardTest,
                         testing::Values(KeyboardCase{"phone", regularPhone(), 260},
                                         KeyboardCase{"pad", tablet(), 313}),
                         [](const auto& info) { return std::string(info.param.name); });

// A card built under a small-phone profile has a footer button 50 high and half the regular card's
// side margins and link top margin.
TEST_F(QVPreloginFlowTest, OnASmallPhoneTheFooterLinkIsTallerAndTheMarginsHalved) {
    flow->present();
    const auto regular = flow->topCard();
    const CGFloat margin = regular->containerLeftConstraint.lock()->constant();
    const CGFloat linkTop = regular->footerTextTopConstraint.lock()->constant();
    // The regular flow is dropped before the small-phone profile takes effect, and the new flow is
    // built inside that scope.
    flow.reset();
    DeviceProfileScope device(smallPhone());
    flow.emplace(*this);
    flow->present();
    const auto card = flow->topCard();
    EXPECT_EQ(card->footerButtonHeight.lock()->constant(), 50);
    EXPECT_DOUBLE_EQ(card->containerLeftConstraint.lock()->constant(), margin / 2);
    EXPECT_DOUBLE_EQ(card->containerRightConstraint.lock()->constant(), margin / 2);
    EXPECT_DOUBLE_EQ(card->footerTextTopConstraint.lock()->constant(), linkTop / 2);
}

TEST_F(QVPreloginFlowTest, OnAPadTheFlowSitsOnItsGroundAndCardsHaveNoMargins) {
    DeviceProfileScope device(largeTabletInLandscape());
    // emplace destroys the fixture's phone flow and builds a new one under the tablet profile.
    flow.emplace(*this);
    flow->present();
    const auto ground = std::dynamic_pointer_cast<QVPreloginBackgroundViewController>(
        flow->launchScreen->presentedViewController());
    ASSERT_NE(ground, nullptr);
    // On a pad the navigation sits inside the background controller, with 180-point spacing. The
    // card has no left margin and no shadow, and the onboarding step keeps the fixed pad width.
    EXPECT_EQ(ground->spacingConstraints.front()->constant(), 180);
    const auto card = flow->topCard();
    EXPECT_EQ(card->containerLeftConstraint.lock()->constant(), 0);
    EXPECT_TRUE(card->shadowView.lock()->isHidden());
    EXPECT_DOUBLE_EQ(flow->onboarding->view()->frame().size.width,
                     QVPreloginContainerViewController::kPadStepWidth);
    int taps = 0;
    auto observation = NSNotificationCenter::defaultCenter().observe(
        kQVBackgroundWasTapped, nullptr, [&](const NSNotification& n) {
            EXPECT_EQ(n.object, nullptr);
            ++taps;
        });
    // A tap at (20, 20), on the background, posts exactly one background-tapped notice with no
    // object.
    EXPECT_EQ(Finger::tapAtPoint({20, 20}), TapOutcome::Delivered);
    EXPECT_EQ(taps, 1);
}

// QVBoldSplit never shows a star. Text without one, or empty text, is shown unchanged. With one
// star the rest of the text follows, so Ask *Bold becomes Ask Bold. With a*b*c the text after the
// second star is dropped, giving ab.
TEST_F(QVPreloginFlowTest, BoldSplitHandlesTextsWithoutAStar) {
    struct Case {
        std::string text;
        std::string shown;
    };
    for (const Case& c : {Case{"Plain text", "Plain text"}, Case{"", ""},
                          Case{"Ask *Bold", "Ask Bold"}, Case{"a*b*c", "ab"}}) {
        const auto split =
            QVBoldSplit(c.text, QVTextStyle::SignInAlert, QVTextStyle::SignInAlertBold);
        EXPECT_EQ(split.string(), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace lumora::test
