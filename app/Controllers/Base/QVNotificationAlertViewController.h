#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"

class UIButton;
class UILabel;

// The one-time prompt to turn on notifications, presented by the home screen. Its OK records
// the answer (asked, and accepted) and closes it.
class QVNotificationAlertViewController : public QVBaseViewController {
  public:
    void viewDidLoad() override;
    void okAction();

    std::weak_ptr<UIView> innerView;
    std::weak_ptr<UILabel> descriptionLabel;
    std::weak_ptr<UIButton> okButton;
};
