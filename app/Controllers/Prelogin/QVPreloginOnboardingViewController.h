#pragma once

#include "app/Controllers/Base/QVBaseViewController.h"

// The first step of the sign-in flow. For now a titled screen.
class QVPreloginOnboardingViewController : public QVBaseViewController {
  public:
    void viewDidLoad() override;
};
