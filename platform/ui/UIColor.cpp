/*
 * Builds immutable colours in two models, grey and RGB, storing every component clamped to 0…1 and
 * a flag for the model. Grey colours store their level in all three RGB components, so RGB
 * readings work for both models, while grey readings check the flag. Named colours are created
 * once and the same shared instance is handed out on every later call.
 */
#include "platform/ui/UIColor.h"

#include <algorithm>

namespace {

// Values outside the range are pinned to its ends, e.g. 1.5 becomes 1 and -0.2 becomes 0.
CGFloat clamped(CGFloat value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

std::shared_ptr<UIColor> UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue,
                                               CGFloat alpha) {
    return std::shared_ptr<UIColor>(
        new UIColor(false, {clamped(red), clamped(green), clamped(blue), clamped(alpha)}));
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(CGFloat white, CGFloat alpha) {
    // Clamped once and repeated into red, green and blue, so colorWithWhite(0.25, 1) stores 0.25
    // three times.
    const CGFloat grey = clamped(white);
    return std::shared_ptr<UIColor>(new UIColor(true, {grey, grey, grey, clamped(alpha)}));
}

std::shared_ptr<UIColor> UIColor::whiteColor() {
    // Built on the first call; later calls return the same pointer.
    static const auto color = colorWithWhite(1, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::blackColor() {
    static const auto color = colorWithWhite(0, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::clearColor() {
    static const auto color = colorWithWhite(0, 0);
    return color;
}

std::shared_ptr<UIColor> UIColor::grayColor() {
    static const auto color = colorWithWhite(0.5, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::lightGrayColor() {
    static const auto color = colorWithWhite(2.0 / 3.0, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::darkGrayColor() {
    static const auto color = colorWithWhite(1.0 / 3.0, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::redColor() {
    static const auto color = colorWithRed(1, 0, 0, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::greenColor() {
    static const auto color = colorWithRed(0, 1, 0, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::blueColor() {
    static const auto color = colorWithRed(0, 0, 1, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::magentaColor() {
    static const auto color = colorWithRed(1, 0, 1, 1);
    return color;
}

std::shared_ptr<UIColor> UIColor::colorWithAlphaComponent(CGFloat alpha) const {
    // Copies the model flag too, so a grey colour with a new alpha still answers getWhite.
    RGBA components = components_;
    components.alpha = clamped(alpha);
    return std::shared_ptr<UIColor>(new UIColor(grey_, components));
}

// Null pointers are skipped, so a caller can ask for just the components it needs; it never fails.
bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const {
    if (red) {
        *red = components_.red;
    }
    if (green) {
        *green = components_.green;
    }
    if (blue) {
        *blue = components_.blue;
    }
    if (alpha) {
        *alpha = components_.alpha;
    }
    return true;
}

bool UIColor::getWhite(CGFloat* white, CGFloat* alpha) const {
    if (!grey_) {
        return false;
    }
    if (white) {
        *white = components_.red;
    }
    if (alpha) {
        *alpha = components_.alpha;
    }
    return true;
}

bool UIColor::isEqual(const UIColor& other) const {
    // The model counts: colorWithWhite(0.5, 1) and colorWithRed(0.5, 0.5, 0.5, 1) have equal
    // components but are not equal.
    return grey_ == other.grey_ && components_ == other.components_;
}
