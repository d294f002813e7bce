#pragma once

#include <memory>
#include <vector>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "shared/Helpers/QVTimerToken.h"

class NSLayoutConstraint;
class UIButton;
class UIImageView;
class UILabel;
class UIPageControl;

// The first step of the sign-in flow: a carousel of two pages that advances by itself every
// 4.5 s while the step is on screen, its page dots, and the get-started and log-in buttons.
class QVPreloginOnboardingViewController : public QVBasePreloginViewController,
                                           public UIScrollViewDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void getStartedButtonAction();
    void logInButtonAction();

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Outlets, connected by the nib.
    std::weak_ptr<UIScrollView> pageView;
    std::vector<std::shared_ptr<UIView>> onboardingPageViews;
    std::weak_ptr<NSLayoutConstraint> pageViewHeightConstraint;
    std::weak_ptr<UIImageView> onboardingOneImageView;
    std::weak_ptr<UIImageView> onboardingTwoImageView;
    std::weak_ptr<UILabel> onboardingDescriptionLabel;
    std::weak_ptr<UILabel> onboardingDescriptionLabelTwo;
    std::weak_ptr<UIView> pageControlView;
    std::weak_ptr<UIButton> registerButton;
    std::weak_ptr<UIButton> loginButton;
    std::weak_ptr<UIView> buttonTopDividerView;
    std::weak_ptr<UIView> buttonBottomDividerView;
    std::vector<std::shared_ptr<NSLayoutConstraint>> buttonHeightConstraints;

    std::shared_ptr<UIPageControl> pageControl;
    QVTimerToken carouselScrollTimer;

    static constexpr double kCarouselInterval = 4.5;
    static constexpr const char* kCarouselTimerLabel = "onboarding.carousel";

  private:
    // The page nearest the carousel's offset; 0 before the carousel has a width.
    long _closestPage();
    CGFloat _pageWidth();
    void _navigateToPage(long page);
    void _snapToClosestPage();
    void _scrollToNextPage();
    void _setUpPageControl();
    void _layOutPages();
};
