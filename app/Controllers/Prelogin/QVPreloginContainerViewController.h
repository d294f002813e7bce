#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"

// The card that holds one step of the sign-in flow. For now the step fills the card.
class QVPreloginContainerViewController : public QVBaseViewController {
  public:
    explicit QVPreloginContainerViewController(std::shared_ptr<QVBaseViewController> content,
                                               bool animateOnDisplay = false);

    const std::shared_ptr<QVBaseViewController>& contentViewController() const { return content_; }
    bool animateOnDisplay() const { return animateOnDisplay_; }

    void viewDidLoad() override;

  private:
    std::shared_ptr<QVBaseViewController> content_;
    bool animateOnDisplay_;
};
