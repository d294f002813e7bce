#pragma once

#include <memory>

#include "platform/ui/UINavigationController.h"

// The sign-in flow's stack of cards. It keeps the screen that presented the flow (the launch
// screen), which the steps reach to finish a sign-in.
class QVPreloginNavigationController : public UINavigationController {
  public:
    QVPreloginNavigationController(
        const std::shared_ptr<UIViewController>& rootViewController,
        const std::shared_ptr<UIViewController>& presentingViewController);

    std::shared_ptr<UIViewController> preloginPresentingViewController() const {
        return preloginPresentingViewController_.lock();
    }
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;

  private:
    std::weak_ptr<UIViewController> preloginPresentingViewController_;
};
