#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"

class UIColor;
// Layers take colours as the platform's CGColor; here that is the same immutable object.
using CGColorRef = std::shared_ptr<const UIColor>;

// An immutable colour in the grey (white) or RGB model. Components and alpha are kept between
// 0 and 1. The named colours are shared instances: each call answers the same object.
class UIColor : public std::enable_shared_from_this<UIColor> {
  public:
    struct RGBA {
        CGFloat red = 0;
        CGFloat green = 0;
        CGFloat blue = 0;
        CGFloat alpha = 0;
        bool operator==(const RGBA&) const = default;
    };

    static std::shared_ptr<UIColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue,
                                                 CGFloat alpha);
    static std::shared_ptr<UIColor> colorWithWhite(CGFloat white, CGFloat alpha);

    static std::shared_ptr<UIColor> whiteColor();
    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> clearColor();
    static std::shared_ptr<UIColor> grayColor();
    static std::shared_ptr<UIColor> lightGrayColor();
    static std::shared_ptr<UIColor> darkGrayColor();
    static std::shared_ptr<UIColor> redColor();
    static std::shared_ptr<UIColor> greenColor();
    static std::shared_ptr<UIColor> blueColor();
    static std::shared_ptr<UIColor> magentaColor();

    // The same colour with its alpha replaced.
    std::shared_ptr<UIColor> colorWithAlphaComponent(CGFloat alpha) const;

    // RGB readings succeed for both models (grey gives three equal components).
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    // Grey readings succeed only for colours of the grey model, as on the platform.
    bool getWhite(CGFloat* white, CGFloat* alpha) const;

    RGBA rgba() const { return components_; }
    CGFloat alpha() const { return components_.alpha; }
    CGColorRef CGColor() const { return shared_from_this(); }

    // Same model and components.
    bool isEqual(const UIColor& other) const;

  private:
    UIColor(bool grey, RGBA components) : grey_(grey), components_(components) {}

    bool grey_;
    RGBA components_;
};
