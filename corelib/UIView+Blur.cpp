/*
 * Lays a blurred snapshot of a view over it. Each view gets one UIViewBluringInfo, attached under
 * a file-local key the first time it is shown. Showing captures the view, passes the capture to a
 * blur callback and adds the result as an image view over the bounds. Hiding removes that image
 * view, either at once or after a fade whose completion acts only if the fade finished.
 */
#include "corelib/UIView+Blur.h"

#include "corelib/NSObject+AssociatedObjects.h"
#include "corelib/UIImage+ImageEffects.h"
#include "corelib/UIView+Capture.h"
#include "corelib/UIViewBluringInfo.h"
#include "platform/foundation/Log.h"

const double UIViewBlurDefaultAnimationDuration = 0.5;

namespace {

// Only the address serves as the key; the value is never read.
const char kBluringInfoKey = 0;

std::shared_ptr<UIViewBluringInfo> existingInfo(const UIView& view) {
    return associatedObjectForKey<UIViewBluringInfo>(view, &kBluringInfoKey);
}

// Unlike existingInfo, this creates and attaches the info when the view has none, so only showing
// adds one.
std::shared_ptr<UIViewBluringInfo> info(UIView& view) {
    auto existing = existingInfo(view);
    if (!existing) {
        existing = UIViewBluringInfo::make();
        setAssociatedRetainedObject(view, &kBluringInfoKey, existing, false);
    }
    return existing;
}

}  // namespace

void showCustomBlurWithBlurCallback(UIView& view, const UIViewBlurCallback& blur, bool animated,
                                    double duration, std::function<void()> onTap) {
    const auto capture = captureImage(view);
    // A null capture, which comes from a view without area, skips the blur and falls into the
    // logged return.
    const auto blurred = capture ? blur(*capture) : nullptr;
    if (!blurred) {
        LOG_ERROR("No blur to show over {}", view.description());
        return;
    }
    const auto overlay = info(view);
    overlay->onTap = std::move(onTap);
    auto& imageView = *overlay->imageView;
    // A fade-out still running ends here without removing the overlay shown now.
    imageView.layer()->removeAllAnimations();
    imageView.setImage(blurred);
    imageView.setFrame(view.bounds());
    view.addSubview(overlay->imageView);
    // Setting alpha 1 here undoes an alpha of 0 left behind by an earlier fade-in or fade-out.
    if (!animated) {
        imageView.setAlpha(1);
        return;
    }
    imageView.setAlpha(0);
    UIView::animate(duration, [&imageView] { imageView.setAlpha(1); });
}

void showCustomBlurWithBlurRadius(UIView& view, double radius,
                                  const std::shared_ptr<UIColor>& tintColor,
                                  double saturationFactor, bool animated, double duration,
                                  std::function<void()> onTap) {
    // The lambda captures by reference. This holds because the callback runs before
    // showCustomBlurWithBlurCallback returns.
    showCustomBlurWithBlurCallback(
        view,
        [&](const UIImage& capture) {
            return applyBlurWithRadius(capture, radius, tintColor, saturationFactor);
        },
        animated, duration, std::move(onTap));
}

void showBlur(UIView& view, UIViewBlurStyle style, bool animated, double duration,
              std::function<void()> onTap) {
    // Both effects have the callback's signature, so the chosen function converts to a
    // UIViewBlurCallback.
    const auto effect = style == UIViewBlurStyle::Dark ? applyDarkEffect : applyLightEffect;
    showCustomBlurWithBlurCallback(view, effect, animated, duration, std::move(onTap));
}

void showBlur(UIView& view, UIViewBlurStyle style, bool animated, std::function<void()> onTap) {
    showBlur(view, style, animated, UIViewBlurDefaultAnimationDuration, std::move(onTap));
}

void showBlur(UIView& view) {
    showBlur(view, UIViewBlurStyle::Light, false, nullptr);
}

void hideBlur(UIView& view) {
    if (const auto overlay = existingInfo(view)) {
        overlay->imageView->layer()->removeAllAnimations();
        overlay->imageView->removeFromSuperview();
        overlay->onTap = nullptr;
    }
}

void hideBlur(UIView& view, bool animated, double duration) {
    const auto overlay = existingInfo(view);
    if (!animated || !overlay) {
        hideBlur(view);
        return;
    }
    // The completion holds only a weak reference, so it neither keeps the info alive nor does
    // anything once the info is gone.
    std::weak_ptr<UIViewBluringInfo> weakOverlay = overlay;
    UIView::animate(
        duration, [&] { overlay->imageView->setAlpha(0); },
        [weakOverlay](bool finished) {
            const auto fading = weakOverlay.lock();
            // Not finished: the overlay was shown again or hidden at once meanwhile.
            if (fading && finished) {
                fading->imageView->removeFromSuperview();
                fading->onTap = nullptr;
            }
        });
}

void hideBlur(UIView& view, bool animated) {
    hideBlur(view, animated, UIViewBlurDefaultAnimationDuration);
}

bool isBlured(const UIView& view) {
    const auto overlay = existingInfo(view);
    // The info stays attached after hiding, so being shown is judged by whether the image view has
    // a superview.
    return overlay && overlay->imageView->superview() != nullptr;
}
