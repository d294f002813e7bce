#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Base/QVContainment.h"

QVPreloginContainerViewController::QVPreloginContainerViewController(
    std::shared_ptr<QVBaseViewController> content, bool animateOnDisplay)
    : content_(std::move(content)), animateOnDisplay_(animateOnDisplay) {}

void QVPreloginContainerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    QVEmbedFillingChild(*this, content_);
}
