#pragma once

#include <functional>
#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"

class NSLayoutConstraint;
class UIButton;
class UILabel;

// A settings page (edit profile, help, privacy policy) under a header with its title and a back
// button: a pad's container is presented and dismisses itself, a phone's is pushed and pops.
class QVSettingsContainerViewController : public QVBaseViewController {
  public:
    explicit QVSettingsContainerViewController(
        std::shared_ptr<UIViewController> contentViewController);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backAction(UIButton* sender);
    std::shared_ptr<UIView> headerView() const { return headerContainerView.lock(); }

    std::shared_ptr<UIViewController> contentViewController;
    // Runs once, when the page is first on screen.
    std::function<void()> onFirstAppearance;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIButton> backButton;
    std::weak_ptr<UIView> contentView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> headerContainerView;
    std::weak_ptr<NSLayoutConstraint> backButtonLeadingConstraint;
};
