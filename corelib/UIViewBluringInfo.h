#pragma once

#include <functional>
#include <memory>

#include "platform/ui/NSObject.h"
#include "platform/ui/UIImageView.h"

// What a view's blur overlay keeps: the image view laid over the view, which takes taps, and
// what a tap on it does.
class UIViewBluringInfo : public NSObject {
  public:
    static std::shared_ptr<UIViewBluringInfo> make();

    std::shared_ptr<UIImageView> imageView;
    std::function<void()> onTap;

    // Runs onTap when there is one.
    void tapped();
};
