#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// A frosted picture of a view laid over it: the view is captured, the capture passed through a
// blur, and the result shown in an image view over the view's bounds that takes taps. Each view
// keeps one overlay, made on first use.

enum class UIViewBlurStyle { Light, Dark };

// Seconds of the overlay's fades when none is given.
extern const double UIViewBlurDefaultAnimationDuration;

using UIViewBlurCallback = std::function<std::shared_ptr<UIImage>(const UIImage& capture)>;

// Shows the overlay with what `blur` makes of the view's capture, fading in from clear over
// `duration` when animated. `onTap` (optional) runs when the overlay is tapped. Nothing shows
// (logged) when the view has no area or the blur makes no image.
void showCustomBlurWithBlurCallback(UIView& view, const UIViewBlurCallback& blur, bool animated,
                                    double duration, std::function<void()> onTap);
void showCustomBlurWithBlurRadius(UIView& view, double radius,
                                  const std::shared_ptr<UIColor>& tintColor,
                                  double saturationFactor, bool animated, double duration,
                                  std::function<void()> onTap);
// Light: the light effect; dark: the dark effect.
void showBlur(UIView& view, UIViewBlurStyle style, bool animated, double duration,
              std::function<void()> onTap);
void showBlur(UIView& view, UIViewBlurStyle style, bool animated, std::function<void()> onTap);
// Light, at once, without a tap action.
void showBlur(UIView& view);

// Removes the overlay at once and forgets the tap action.
void hideBlur(UIView& view);
// Fades the overlay out over `duration` first when animated.
void hideBlur(UIView& view, bool animated, double duration);
// With the default duration when animated.
void hideBlur(UIView& view, bool animated);

// Whether the overlay is showing (over any view).
bool isBlured(const UIView& view);
