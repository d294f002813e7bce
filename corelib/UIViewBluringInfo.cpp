/*
 * Builds a blur overlay's state: an image view that accepts taps and forwards them through a tap
 * recognizer to tapped, which runs whatever onTap holds at that moment.
 */
#include "corelib/UIViewBluringInfo.h"

#include "platform/ui/UITapGestureRecognizer.h"

std::shared_ptr<UIViewBluringInfo> UIViewBluringInfo::make() {
    auto info = std::make_shared<UIViewBluringInfo>();
    info->imageView = std::make_shared<UIImageView>();
    info->imageView->userInteractionEnabled = true;
    info->imageView->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(info, &UIViewBluringInfo::tapped));
    return info;
}

void UIViewBluringInfo::tapped() {
    if (onTap) {
        onTap();
    }
}
