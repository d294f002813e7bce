#include "app/Helpers/QVStyleHelper.h"

#include <set>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UIDevice.h"
#include "platform/ui/UIToolbar.h"

namespace {

// A face the app names, at a point size. A face that is not registered is drawn with the
// system family at the face's weight, so text never goes without a font; each such face is
// logged once.
std::shared_ptr<UIFont> fontOfFace(const std::string& name, UIFontWeight weight, CGFloat size) {
    if (auto font = UIFont::fontWithName(name, size)) {
        return font;
    }
    static std::set<std::string> reported;
    if (reported.insert(name).second) {
        LOG_ERROR("The face \"{}\" is not registered; the system face of weight {} stands in", name,
                  weight);
    }
    return UIFont::systemFontOfSize(size, weight);
}

enum class LineLayout { Natural, TruncatedTail, Centred };

// A text style's attributes; without a line height there is no paragraph style.
NSTextAttributes textAttributes(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> color,
                                std::optional<CGFloat> lineHeight,
                                LineLayout layout = LineLayout::Natural) {
    NSTextAttributes attributes;
    attributes.font = std::move(font);
    attributes.foregroundColor = std::move(color);
    if (lineHeight) {
        NSParagraphStyle paragraph;
        paragraph.minimumLineHeight = *lineHeight;
        paragraph.maximumLineHeight = *lineHeight;
        if (layout == LineLayout::TruncatedTail) {
            paragraph.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
        } else if (layout == LineLayout::Centred) {
            paragraph.alignment = NSTextAlignment::Center;
        }
        attributes.paragraphStyle = paragraph;
    }
    return attributes;
}

}  // namespace

NSAttributedString QVStyleHelper::applyTextStyle(QVTextStyle style,
                                                 const std::optional<std::string>& text) {
    if (!text) {
        return NSAttributedString();
    }
    return NSAttributedString(*text, _attributesForStyle(style));
}

NSTextAttributes QVStyleHelper::_attributesForStyle(QVTextStyle style) {
    const UIUserInterfaceIdiom idiom = UI_USER_INTERFACE_IDIOM();
    const bool small = QVScreenSizeHelper::screenSize() == QVScreenSizeSmall;
    const CGFloat x = _bodyTextSize();
    constexpr auto truncated = LineLayout::TruncatedTail;
    constexpr auto centred = LineLayout::Centred;
    switch (style) {
        case 0:
            return textAttributes(_mediumFontOfSize(idiom == UIUserInterfaceIdiom::Phone ? 28 : 34),
                                  whiteColor(), 34);
        case 1:
            return textAttributes(_mediumFontOfSize(28), coolGreyColor(), std::nullopt);
        case 2:
            return textAttributes(_semiBoldFontOfSize(18), whiteColor(), 22);
        case 3:
            return textAttributes(_mediumCondensedFontOfSize(18), whiteColor(), 21);
        case 4:
        case 6:
            return textAttributes(_semiBoldFontOfSize(18), whiteColor(), 24, truncated);
        case 5:
            return textAttributes(_semiBoldFontOfSize(18), pinkRedColor(), 24, truncated);
        case 7:
            return textAttributes(_mediumCondensedFontOfSize(18), whiteColor(), 21, truncated);
        case 8: {
            auto attributes =
                textAttributes(_mediumCondensedFontOfSize(15), whiteColor(), 17, truncated);
            attributes.shadow = NSShadow{overlayBlackColor(), CGSizeMake(1, 1), 1};
            return attributes;
        }
        case 9:
            return textAttributes(_mediumFontOfSize(15), whiteColor(), 15);
        case 10:
        case 11:
            return textAttributes(_mediumFontOfSize(15), whiteColor(), 22);
        case 12:
            return textAttributes(_semiBoldFontOfSize(13), whiteColor(), 16);
        case 13:
            return textAttributes(_regularFontOfSize(13), darkGreyColor(), 18, truncated);
        case 14:
            return textAttributes(_regularFontOfSize(13), whiteColor(), 16, centred);
        case 15:
            return textAttributes(_regularFontOfSize(17), whiteColor(), 23, centred);
        case 16:
            return textAttributes(_mediumFontOfSize(17), whiteColor(), 23, centred);
        case 17:
            return textAttributes(_regularFontOfSize(14), whiteColor(), 14, centred);
        case 18:
            return textAttributes(_mediumCondensedFontOfSize(12), whiteColor(), 16, centred);
        case 19:
            return textAttributes(_mediumCondensedFontOfSize(16), coolGreyColor(), 16, centred);
        case 20:
            return textAttributes(_registrationLightFontOfSize(24), registrationBlueColor(), 34,
                                  centred);
        case 21:
            return textAttributes(_registrationLightFontOfSize(20), registrationBlueColor(), 20,
                                  centred);
        case 22:
            return textAttributes(_registrationLightFontOfSize(13), registrationGreyColor(), 14);
        case 23:
            return textAttributes(_registrationLightFontOfSize(20), whiteColor(), 20, centred);
        case 24:
            return textAttributes(_registrationLightFontOfSize(x), registrationBlueColor(), 18);
        case 25:
            return textAttributes(_registrationMediumFontOfSize(x), registrationBlueColor(), 20,
                                  centred);
        case 26:
            return textAttributes(_registrationLightFontOfSize(x), registrationBlueColor(),
                                  small ? 18 : 24, centred);
        case 27:
            return textAttributes(_registrationLightFontOfSize(small ? 12 : 14), whiteColor(),
                                  small ? 18 : 20, centred);
        case 28:
            return textAttributes(_registrationBoldFontOfSize(small ? 12 : 14), whiteColor(),
                                  small ? 18 : 20, centred);
        case 29:
            return textAttributes(_registrationLightFontOfSize(x), registrationFieldColor(), 18);
        case 30:
            return textAttributes(_registrationBoldFontOfSize(x), registrationBlueColor(), 18,
                                  centred);
        case 31:
            return textAttributes(_registrationMediumFontOfSize(16), whiteColor(), 19, centred);
        default:
            return {};
    }
}

CGFloat QVStyleHelper::_bodyTextSize() {
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad) {
        return 16;
    }
    return QVScreenSizeHelper::screenSize() == QVScreenSizeSmall ? 13 : 15;
}

void QVStyleHelper::applyToolbarStyle() {
    UIToolbar::appearance().tintColor = registrationNavyColor();
}

// Faces.

std::shared_ptr<UIFont> QVStyleHelper::_regularFontOfSize(CGFloat size) {
    return _semiBoldFontOfSize(size);
}

std::shared_ptr<UIFont> QVStyleHelper::_boldFontOfSize(CGFloat size) {
    return _semiBoldFontOfSize(size);
}

std::shared_ptr<UIFont> QVStyleHelper::_mediumFontOfSize(CGFloat size) {
    return fontOfFace("Gilroy-Medium", UIFontWeightMedium, size);
}

std::shared_ptr<UIFont> QVStyleHelper::_mediumCondensedFontOfSize(CGFloat size) {
    return fontOfFace("HelveticaNeueLT-MediumCond", UIFontWeightMedium, size);
}

std::shared_ptr<UIFont> QVStyleHelper::_semiBoldFontOfSize(CGFloat size) {
    return fontOfFace("Gilroy-SemiBold", UIFontWeightSemibold, size);
}

std::shared_ptr<UIFont> QVStyleHelper::_registrationLightFontOfSize(CGFloat size) {
    return fontOfFace("HelveticaNeue-Light", UIFontWeightLight, size);
}

std::shared_ptr<UIFont> QVStyleHelper::_registrationMediumFontOfSize(CGFloat size) {
    return fontOfFace("HelveticaNeue-Medium", UIFontWeightMedium, size);
}

std::shared_ptr<UIFont> QVStyleHelper::_registrationBoldFontOfSize(CGFloat size) {
    return fontOfFace("HelveticaNeue-Bold", UIFontWeightBold, size);
}
