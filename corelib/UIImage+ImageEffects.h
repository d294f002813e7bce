#pragma once

#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIImage.h"

// Frosted-glass versions of an image: blurred, with saturation changed, under a tint. Each
// answers a new image, or nothing (logged) for an image smaller than a point either way or
// without pixels. The work is done at no more than a pixel per point, and large radii blur a copy
// scaled down by up to 8, so the result may have fewer pixels than the image; its size in points
// is the image's to within one of those pixels.
std::shared_ptr<UIImage> applyLightEffect(const UIImage& image);
std::shared_ptr<UIImage> applyExtraLightEffect(const UIImage& image);
std::shared_ptr<UIImage> applyDarkEffect(const UIImage& image);
// Tinted with `color` at 0.6 alpha, colours reversed through grey.
std::shared_ptr<UIImage> applyTintEffectWithColor(const UIImage& image, const UIColor& color);

// `radius` in points (three box blurs that approach a Gaussian of that radius; none at 0);
// `saturationDeltaFactor` 1 keeps the colours; `tintColor` (optional) is laid over everything.
std::shared_ptr<UIImage> applyBlurWithRadius(const UIImage& image, double radius,
                                             const std::shared_ptr<UIColor>& tintColor,
                                             double saturationDeltaFactor);
