#pragma once

#include <functional>

#include "app/Controllers/Base/QVNavigationViewController.h"

// The settings stack on phones. It dismisses only what it presents: a dismissal sent to it while
// it presents nothing is ignored, completion included, so the stack never removes itself.
class QVSettingsNavigationController : public QVNavigationViewController {
  public:
    using QVNavigationViewController::QVNavigationViewController;

    void dismissViewControllerAnimated(bool animated,
                                       std::function<void()> completion = nullptr) override;
};
