#pragma once

#include <memory>
#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/UIFontFaceRegistry.h"

// Weights of the system font, as CSS-style numbers.
using UIFontWeight = int;
inline constexpr UIFontWeight UIFontWeightLight = 300;
inline constexpr UIFontWeight UIFontWeightRegular = 400;
inline constexpr UIFontWeight UIFontWeightMedium = 500;
inline constexpr UIFontWeight UIFontWeightSemibold = 600;
inline constexpr UIFontWeight UIFontWeightBold = 700;

// A registered face at a point size. Immutable.
class UIFont {
  public:
    // Nothing (nullptr) when no face of that name is registered.
    static std::shared_ptr<UIFont> fontWithName(const std::string& name, CGFloat size);
    // The system faces never fail: without a registered system family they are drawn with the
    // installed default sans-serif family.
    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size,
                                                    UIFontWeight weight = UIFontWeightRegular);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> italicSystemFontOfSize(CGFloat size);

    std::shared_ptr<UIFont> fontWithSize(CGFloat size) const;

    const std::string& fontName() const { return name_; }
    const std::string& familyName() const { return face_.familyName; }
    CGFloat pointSize() const { return size_; }
    // The installed font that draws this face.
    const UIFontFace& face() const { return face_; }

    bool isEqual(const UIFont& other) const;

  private:
    static std::shared_ptr<UIFont> _systemFont(CGFloat size, UIFontWeight weight, bool italic);

    UIFont(std::string name, UIFontFace face, CGFloat size)
        : name_(std::move(name)), face_(std::move(face)), size_(size) {}

    std::string name_;
    UIFontFace face_;
    CGFloat size_;
};
