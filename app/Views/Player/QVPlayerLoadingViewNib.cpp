/*
 * Gives the loading ring a clear 64-point square that takes no touches.
 */
#include "app/Views/Player/QVPlayerLoadingViewNib.h"

#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVPlayerLoadingViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 64, 64)));
    content->setBackgroundColor(UIColor::clearColor());
    content->userInteractionEnabled = false;
    return {content};
}
