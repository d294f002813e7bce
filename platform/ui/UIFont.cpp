/*
 * Makes fonts from faces named in the shared face registry. A named font exists only when its face
 * is registered. System fonts ask the registry for a face by weight and slant, falling back to an
 * unregistered System face whose family is sans-serif.
 */
#include "platform/ui/UIFont.h"

std::shared_ptr<UIFont> UIFont::fontWithName(const std::string& name, CGFloat size) {
    const auto face = UIFontFaceRegistry::shared().faceNamed(name);
    // An unregistered name answers nullptr rather than a substitute face.
    if (!face) {
        return nullptr;
    }
    return std::shared_ptr<UIFont>(new UIFont(name, *face, size));
}

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat size, UIFontWeight weight) {
    return _systemFont(size, weight, false);
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(CGFloat size) {
    return systemFontOfSize(size, UIFontWeightBold);
}

std::shared_ptr<UIFont> UIFont::italicSystemFontOfSize(CGFloat size) {
    return _systemFont(size, UIFontWeightRegular, true);
}

std::shared_ptr<UIFont> UIFont::_systemFont(CGFloat size, UIFontWeight weight, bool italic) {
    if (const auto name = UIFontFaceRegistry::shared().systemFaceName(weight, italic)) {
        return fontWithName(*name, size);
    }
    // Reached when the registry names no system face; the weight and italic flag are kept on the
    // face.
    return std::shared_ptr<UIFont>(
        new UIFont("System", {"System", "sans-serif", weight, italic}, size));
}

std::shared_ptr<UIFont> UIFont::fontWithSize(CGFloat size) const {
    // Same name and face at the new size.
    return std::shared_ptr<UIFont>(new UIFont(name_, face_, size));
}

bool UIFont::isEqual(const UIFont& other) const {
    // Sizes are compared exactly, so 12 and 12.0001 differ.
    return name_ == other.name_ && face_ == other.face_ && size_ == other.size_;
}
