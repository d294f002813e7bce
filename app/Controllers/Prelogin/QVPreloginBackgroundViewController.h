#pragma once

#include <memory>
#include <vector>

#include "app/Controllers/Base/QVBaseViewController.h"

class NSLayoutConstraint;
class QVPreloginNavigationController;

// On a pad, the ground the sign-in flow sits on: the flow's stack as a centred panel over a
// dark background that takes taps.
class QVPreloginBackgroundViewController : public QVBaseViewController {
  public:
    explicit QVPreloginBackgroundViewController(
        std::shared_ptr<QVPreloginNavigationController> navigationController);

    const std::shared_ptr<QVPreloginNavigationController>& preloginNavigationController() const {
        return navigationController_;
    }

    void viewDidLoad() override;

    // Outlets, connected by the nib: the panel area and the margins around it.
    std::weak_ptr<UIView> contentView;
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacingConstraints;

  private:
    void _backgroundWasTapped();

    std::shared_ptr<QVPreloginNavigationController> navigationController_;
};
