#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

// The one-time prompt that asks the viewer to turn on push notifications: a card that springs
// up from below into the middle of the dimmed screen. Its one button accepts: the answer is
// recorded, push registration is asked for, and the card goes.
class QVNotificationAlertViewController : public QVBaseViewController {
  public:
    // Shown over the full screen, so the screen under it stays in sight behind the dimming.
    QVNotificationAlertViewController() {
        modalPresentationStyle = UIModalPresentationStyle::OverFullScreen;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void okButtonTapped(UIButton* sender);

    std::weak_ptr<UIView> innerView;
    std::weak_ptr<UIImageView> notificationImageView;
    std::weak_ptr<UILabel> descriptionLabel;
    std::weak_ptr<UIButton> okButton;
    std::weak_ptr<NSLayoutConstraint> innerViewCenterYConstraint;
    std::weak_ptr<NSLayoutConstraint> notificationImageViewWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> descriptionLabelTopConstraint;
    std::weak_ptr<NSLayoutConstraint> okButtonTopConstraint;

  private:
    void _animateViewOutWithCompletionBlock(std::function<void()> completion);

    bool answered_ = false;
};
