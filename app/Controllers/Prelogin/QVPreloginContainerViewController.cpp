#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"

QVPreloginContainerViewController::QVPreloginContainerViewController(
    std::shared_ptr<QVBaseViewController> content, bool animateOnDisplay)
    : content_(std::move(content)), animateOnDisplay_(animateOnDisplay) {}

void QVPreloginContainerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    addChildViewController(content_);
    const auto& contentView = content_->view();
    contentView->setFrame(view()->bounds());
    contentView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    view()->addSubview(contentView);
    content_->didMoveToParentViewController(this);
}
