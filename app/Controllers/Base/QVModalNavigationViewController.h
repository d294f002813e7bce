#pragma once

#include "app/Controllers/Base/QVNavigationViewController.h"

// The stack that carries a presented show page. Presented over the current context, its
// presenter stays on screen and hears nothing, so this stack tells it: the presenter disappears
// as the stack appears and appears again as the stack goes, its did-callback once the stack's
// transition has ended (so it may present again). Nothing is told while the stack itself
// presents another screen.
class QVModalNavigationViewController : public QVNavigationViewController {
  public:
    using QVNavigationViewController::QVNavigationViewController;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void _beginPresenterAppearance(bool appearing);
    void _endPresenterAppearance();

    std::weak_ptr<UIViewController> presenterInTransition_;
};
