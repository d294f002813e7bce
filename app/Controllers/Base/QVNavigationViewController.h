#pragma once

#include "platform/ui/UINavigationController.h"

// The app's screen stacks (the dashboard's, the live channels' and browse on phones): no
// navigation bar, and the orientations of the app's screens.
class QVNavigationViewController : public UINavigationController {
  public:
    using UINavigationController::UINavigationController;

    void viewDidLoad() override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
};
