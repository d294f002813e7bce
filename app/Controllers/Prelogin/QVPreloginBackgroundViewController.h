#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"

class QVPreloginNavigationController;

// On a pad, the ground the sign-in flow's stack sits on. For now the stack fills it.
class QVPreloginBackgroundViewController : public QVBaseViewController {
  public:
    explicit QVPreloginBackgroundViewController(
        std::shared_ptr<QVPreloginNavigationController> navigationController);

    const std::shared_ptr<QVPreloginNavigationController>& preloginNavigationController() const {
        return navigationController_;
    }

    void viewDidLoad() override;

  private:
    std::shared_ptr<QVPreloginNavigationController> navigationController_;
};
