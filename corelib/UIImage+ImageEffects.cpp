#include "corelib/UIImage+ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "corelib/CGBitmapEffects.h"
#include "platform/foundation/Log.h"
#include "platform/ui/render/CairoBitmapContext.h"

namespace {

// Differences below single precision's resolution count as none.
constexpr double kNegligible = std::numeric_limits<float>::epsilon();
constexpr int kBlurPasses = 3;

// Pixels per point of the working copy: a power of two from 1 down to 1/8, smaller for larger
// radii, since a blur that wide hides the detail lost.
double workScale(double radius) {
    if (radius <= kNegligible) {
        return 1;
    }
    const double reduction = std::exp2(std::floor(std::log2(radius)));
    return 1 / std::max(std::min(reduction, 8.0), 1.0);
}

// The odd box size whose three passes approximate a Gaussian blur of `radius` pixels.
int boxKernelSize(double radius) {
    int size = static_cast<int>(std::floor(radius * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
    return size % 2 == 0 ? size + 1 : size;
}

// The image's size in points rounded to whole pixels of the working copy, so that the image
// covers every pixel and no clear rim blurs into it.
CGSize workSize(CGSize size, double scale) {
    const auto whole = [scale](CGFloat points) {
        return static_cast<CGFloat>(std::max(1L, std::lround(points * scale))) / scale;
    };
    return {whole(size.width), whole(size.height)};
}

std::string describe(const UIImage& image) {
    return fmt::format("<UIImage: {} x {} pixels at {}x>", image.pixelWidth(), image.pixelHeight(),
                       image.scale());
}

}  // namespace

std::shared_ptr<UIImage> applyLightEffect(const UIImage& image) {
    return applyBlurWithRadius(image, 30, UIColor::colorWithWhite(1, 0.3), 1.8);
}

std::shared_ptr<UIImage> applyExtraLightEffect(const UIImage& image) {
    return applyBlurWithRadius(image, 20, UIColor::colorWithWhite(0.97, 0.82), 1.8);
}

std::shared_ptr<UIImage> applyDarkEffect(const UIImage& image) {
    return applyBlurWithRadius(image, 20, UIColor::colorWithWhite(0.11, 0.73), 1.8);
}

std::shared_ptr<UIImage> applyTintEffectWithColor(const UIImage& image, const UIColor& color) {
    return applyBlurWithRadius(image, 10, color.colorWithAlphaComponent(0.6), -1);
}

std::shared_ptr<UIImage> applyBlurWithRadius(const UIImage& image, double radius,
                                             const std::shared_ptr<UIColor>& tintColor,
                                             double saturationDeltaFactor) {
    const CGSize size = image.size();
    if (size.width < 1 || size.height < 1) {
        LOG_ERROR("*** error: invalid size: ({:.2f} x {:.2f}). Both dimensions must be >= 1: {}",
                  size.width, size.height, describe(image));
        return nullptr;
    }
    if (!image.bitmap() && !image.filePath()) {
        LOG_ERROR("*** error: image must be backed by a CGImage: {}", describe(image));
        return nullptr;
    }
    const bool blurs = radius > kNegligible;
    const bool saturates = std::abs(saturationDeltaFactor - 1) > kNegligible;
    const double scale = workScale(radius);
    const CGRect bounds = {{0, 0}, workSize(size, scale)};
    std::shared_ptr<UIImage> effect;
    if (blurs || saturates) {
        CairoBitmapContext input(bounds.size, scale);
        input.context().drawImage(image, bounds);
        CGBitmap bitmap = input.bitmap();
        if (blurs) {
            const int kernel = boxKernelSize(scale * radius);
            for (int pass = 0; pass < kBlurPasses; ++pass) {
                bitmap = CGBitmapEffects::boxBlur(bitmap, kernel);
            }
        }
        if (saturates) {
            CGBitmapEffects::applySaturation(bitmap, saturationDeltaFactor);
        }
        effect = UIImage::imageWithBitmap(std::move(bitmap), scale);
    }
    CairoBitmapContext output(bounds.size, scale);
    output.context().drawImage(effect ? *effect : image, bounds);
    if (tintColor) {
        output.context().fillRect(bounds, *tintColor);
    }
    return output.image();
}
