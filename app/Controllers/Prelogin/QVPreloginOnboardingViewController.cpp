/*
 * Runs the onboarding carousel. viewDidLoad styles the outlets the nib connected, builds the page
 * dots and chains the pages side by side with constraints. viewWillAppear starts a repeating timer
 * that advances one page, and viewWillDisappear drops it. viewDidAppear sizes the carousel to the
 * height the buttons leave; viewDidLayoutSubviews then sets frames directly, stacking buttons and
 * dividers up from the bottom and hanging the carousel from the top. The scroll-delegate callbacks
 * keep the dots on the nearest page and snap to it when a drag or deceleration ends, and every
 * page move pushes the timer's next firing a full interval away.
 */
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "app/Views/Prelogin/QVBoldSplit.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

// Used for the dot count and for the wrap in _scrollToNextPage; the swipe analytics in
// _navigateToPage name only pages 0 and 1.
constexpr long kPageCount = 2;

// Visual-format constraints with no options and no metrics.
std::vector<std::shared_ptr<NSLayoutConstraint>> formats(
    const char* format, const std::map<std::string, std::shared_ptr<UIView>>& views) {
    return NSLayoutConstraint::constraintsWithVisualFormat(format, NSLayoutFormatOptionsNone, {},
                                                           views);
}

}  // namespace

void QVPreloginOnboardingViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    // Decides both the second page's picture and whether short screens get smaller buttons.
    const bool phone = isPhone();
    if (const auto image = onboardingOneImageView.lock()) {
        image->setImage(UIImage::imageNamed("img_onboarding_1"));
    }
    if (const auto image = onboardingTwoImageView.lock()) {
        image->setImage(
            UIImage::imageNamed(phone ? "img_onboarding_2_iphone" : "img_onboarding_2_ipad"));
    }
    if (const auto label = onboardingDescriptionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::SignInAlert,
            NSLocalizedString("QVPrelogin.Onboarding.Title.Description")));
    }
    if (const auto label = onboardingDescriptionLabelTwo.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::SignInAlert,
            NSLocalizedString("QVPrelogin.Onboarding.Title.DescriptionTwo")));
    }
    // The button targets and the carousel delegate all receive this shared pointer to the step.
    const auto self = sharedAs<QVPreloginOnboardingViewController>();
    if (const auto button = registerButton.lock()) {
        QVStyleHelper::applyRegistrationTwoButtonStyleToButton(*button);
        button->setAttributedTitle(
            QVBoldSplit(NSLocalizedString("QVPrelogin.Onboarding.GetStarted"),
                        QVTextStyle::SignInBody, QVTextStyle::SignInAction, true),
            UIControlStateNormal);
        button->addTarget(self, &QVPreloginOnboardingViewController::getStartedButtonAction,
                          UIControlEventTouchUpInside);
    }
    if (const auto button = loginButton.lock()) {
        QVStyleHelper::applyRegistrationTwoButtonStyleToButton(*button);
        button->setAttributedTitle(
            QVStyleHelper::applyTextStyle(
                QVTextStyle::SignInAction,
                QVUppercased(NSLocalizedString("QVPrelogin.Onboarding.LogIn"))),
            UIControlStateNormal);
        button->addTarget(self, &QVPreloginOnboardingViewController::logInButtonAction,
                          UIControlEventTouchUpInside);
    }
    // A divider the nib did not connect is skipped.
    for (const auto& divider : {buttonTopDividerView.lock(), buttonBottomDividerView.lock()}) {
        if (divider) {
            divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
        }
    }
    if (const auto carousel = pageView.lock()) {
        carousel->setDelegate(self);
    }
    _setUpPageControl();
    _layOutPages();
    // Phones under 568 points high get 50-point buttons instead of the nib's 64;
    // viewDidLayoutSubviews reads these constants, so the whole bottom stack shrinks with them.
    if (phone && UIScreen::mainScreen()->bounds().size.height < 568) {
        for (const auto& height : buttonHeightConstraints) {
            height->setConstant(50);
        }
    }
}

// If pageControlView is gone, pageControl stays null and scrollViewDidScroll does nothing.
void QVPreloginOnboardingViewController::_setUpPageControl() {
    const auto container = pageControlView.lock();
    if (!container) {
        return;
    }
    pageControl = std::make_shared<UIPageControl>(container->bounds());
    pageControl->accessibilityIdentifier = "pageControl";
    // A margin of 5 and a diameter of 7 set the spacing and size of the dots.
    pageControl->indicatorMargin = 5;
    pageControl->indicatorDiameter = 7;
    pageControl->pageIndicatorTintColor = QVStyleHelper::PageIndicatorTintColor();
    pageControl->currentPageIndicatorTintColor = QVStyleHelper::pinkRedColor();
    pageControl->setNumberOfPages(kPageCount);
    // The dots only display the page; the carousel moves by swiping or by the timer.
    pageControl->userInteractionEnabled = false;
    pageControl->translatesAutoresizingMaskIntoConstraints = false;
    container->addSubview(pageControl);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"superview", container},
                                                                  {"pageControl", pageControl}};
    // The pins on all four edges make the dots fill their container.
    container->addConstraints(formats("V:|[pageControl]|", views));
    container->addConstraints(formats("H:|[pageControl]|", views));
}

// Each page gets the carousel's width and height. The first is pinned to the carousel's left edge
// and each later one to the right of the page before it, so pages sit in vector order, one width
// apart.
void QVPreloginOnboardingViewController::_layOutPages() {
    const auto carousel = pageView.lock();
    if (!carousel) {
        return;
    }
    std::shared_ptr<UIView> previous;
    for (const auto& page : onboardingPageViews) {
        page->translatesAutoresizingMaskIntoConstraints = false;
        carousel->addSubview(page);
        std::map<std::string, std::shared_ptr<UIView>> views = {{"view", page},
                                                                {"parentView", carousel}};
        carousel->addConstraints(formats("H:[view(==parentView)]", views));
        // This vertical pin is added to the step's root view, unlike the horizontal ones added to
        // the carousel.
        view()->addConstraints(formats("V:|[view(==parentView)]", views));
        if (!previous) {
            carousel->addConstraints(formats("H:|-(0)-[view]", views));
        } else {
            views["previousPage"] = previous;
            // The carousel's content is as wide as the pages (set with its size): its edges
            // here are its frame's, which one page fills.
            carousel->addConstraints(formats("H:[previousPage]-(0)-[view]", views));
        }
        previous = page;
    }
}

void QVPreloginOnboardingViewController::viewWillAppear(bool animated) {
    QVBasePreloginViewController::viewWillAppear(animated);
    // One timer at a time, however often the step is told it appears: the new one releases the
    // one before.
    carouselScrollTimer = QVTimerToken(NSTimer::scheduledTimerWithTimeInterval(
        kCarouselInterval, true,
        weakly(
            sharedAs<QVPreloginOnboardingViewController>(),
            [](QVPreloginOnboardingViewController& step, NSTimer&) { step._scrollToNextPage(); }),
        kCarouselTimerLabel));
}

// Runs the superview's layout first so the button frames read here are current.
void QVPreloginOnboardingViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginOnboarding, nullptr);
    UIView* superview = view()->superview();
    if (!superview) {
        return;
    }
    superview->layoutIfNeeded();
    CGFloat height = superview->frame().size.height;
    // Whatever the superview's height leaves after both buttons goes to the carousel: a 568-high
    // superview with two 64-high buttons gives 440. A negative remainder becomes 0.
    for (const auto& button : {registerButton.lock(), loginButton.lock()}) {
        if (button) {
            height -= button->frame().size.height;
        }
    }
    if (const auto constraint = pageViewHeightConstraint.lock()) {
        constraint->setConstant(std::max<CGFloat>(0, height));
    }
    // Lays out now so viewDidLayoutSubviews applies the new constant straight away.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void QVPreloginOnboardingViewController::viewWillDisappear(bool animated) {
    QVBasePreloginViewController::viewWillDisappear(animated);
    // Resets the token that viewWillAppear set, so the auto-advance stops while the step is off
    // screen.
    carouselScrollTimer.reset();
}

// The carousel hangs from the top at its height constraint's constant; the buttons and their
// dividers stack up from the bottom at theirs.
void QVPreloginOnboardingViewController::viewDidLayoutSubviews() {
    QVBasePreloginViewController::viewDidLayoutSubviews();
    // Frames are set by hand here, from the bottom up.
    const CGSize size = view()->bounds().size;
    CGFloat bottom = size.height;
    const std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>> stack = {
        {loginButton.lock(),
         buttonHeightConstraints.size() > 1 ? buttonHeightConstraints[1]->constant() : 0},
        {buttonBottomDividerView.lock(), 1},
        {registerButton.lock(),
         buttonHeightConstraints.empty() ? 0 : buttonHeightConstraints[0]->constant()},
        {buttonTopDividerView.lock(), 1}};
    // With a 568-high view and 64-high buttons, the login button takes y 504–568, the bottom
    // divider 503, the register button 439–503 and the top divider 438, leaving bottom at 438. A
    // missing height constraint makes that button 0 high.
    for (const auto& [part, height] : stack) {
        bottom -= height;
        if (part) {
            part->setFrame(CGRectMake(0, bottom, size.width, height));
        }
    }
    const auto carousel = pageView.lock();
    if (!carousel) {
        return;
    }
    const auto heightConstraint = pageViewHeightConstraint.lock();
    // The constraint's constant is kept between 0 and the space above the buttons: 440 with bottom
    // at 438 gives 438. Before viewDidAppear sets it, the nib's constant of 0 gives a zero-high
    // carousel. With no constraint, the carousel fills the space.
    const CGFloat carouselHeight =
        std::clamp<CGFloat>(heightConstraint ? heightConstraint->constant() : bottom, 0, bottom);
    carousel->setFrame(CGRectMake(0, 0, size.width, carouselHeight));
    // The content is one view width per page: two pages on a 320-wide view give 640.
    carousel->setContentSize({size.width * CGFloat(onboardingPageViews.size()), carouselHeight});
    if (const auto dots = pageControlView.lock()) {
        // The dots are 20 high and sit 28 above the carousel's bottom edge, over the pages.
        dots->setFrame(CGRectMake(0, carouselHeight - 28, size.width, 20));
    }
}

void QVPreloginOnboardingViewController::getStartedButtonAction() {
    // Nothing happens when no prelogin navigation controller is found.
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToLandingFlow();
    }
}

void QVPreloginOnboardingViewController::logInButtonAction() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToLoginFlowReplacingStack(false);
    }
}

CGFloat QVPreloginOnboardingViewController::_pageWidth() {
    return view()->bounds().size.width;
}

// Rounds offset divided by width to the nearest integer: an offset of 200 on a 320-wide page gives
// 0.625, which rounds to page 1.
long QVPreloginOnboardingViewController::_closestPage() {
    const auto carousel = pageView.lock();
    const CGFloat width = _pageWidth();
    if (!carousel || width <= 0) {
        return 0;
    }
    return std::lround(carousel->contentOffset().x / width);
}

void QVPreloginOnboardingViewController::scrollViewDidScroll(UIScrollView& /*scrollView*/) {
    if (pageControl) {
        // Runs on every scroll step, so the current dot changes as soon as the offset passes the
        // halfway point between two pages.
        pageControl->setCurrentPage(_closestPage());
    }
}

void QVPreloginOnboardingViewController::scrollViewDidEndDragging(UIScrollView& /*scrollView*/,
                                                                  bool decelerate) {
    // A drag let go without momentum would otherwise stay between two pages.
    if (!decelerate) {
        _snapToClosestPage();
    }
}

void QVPreloginOnboardingViewController::scrollViewDidEndDecelerating(
    UIScrollView& /*scrollView*/) {
    // Settles exactly on the nearest page once the momentum ends.
    _snapToClosestPage();
}

void QVPreloginOnboardingViewController::_snapToClosestPage() {
    _navigateToPage(_closestPage());
}

void QVPreloginOnboardingViewController::_scrollToNextPage() {
    // Wraps past the last page: from page 1, (1 + 1) % 2 returns to page 0.
    _navigateToPage((_closestPage() + 1) % kPageCount);
}

void QVPreloginOnboardingViewController::_navigateToPage(long page) {
    // Pushing the firing a full interval away means the timer never advances right after a swipe
    // or an earlier step.
    if (carouselScrollTimer) {
        carouselScrollTimer->setFireDate(NSDate::dateWithTimeIntervalSinceNow(kCarouselInterval));
    }
    if (const auto carousel = pageView.lock()) {
        // Moves to page × width with animation and keeps the vertical offset as it is.
        carousel->setContentOffset({CGFloat(page) * _pageWidth(), carousel->contentOffset().y},
                                   true);
    }
    // Snaps, swipes and timer steps all send these actions; other page numbers send nothing.
    if (page == 0) {
        QVAnalyticsHelper::sendAction(QVAnalyticsAction::RegistrationImageSwipe1, nullptr);
    } else if (page == 1) {
        QVAnalyticsHelper::sendAction(QVAnalyticsAction::RegistrationImageSwipe2, nullptr);
    }
}
