/*
 * Builds the app's text attributes and fonts. applyTextStyle turns a QVTextStyle into an
 * attributed string by way of _attributesForStyle, which picks a face, colour and line height per
 * style. Some styles also take tail truncation, centring or a shadow. Sizes for a few sign-in
 * styles follow the screen-size bucket and the idiom, which are read on every call, so the result
 * tracks the current screen. The face helpers all go through fontOfFace, which falls back to a
 * system font of the face's weight.
 */
#include "app/Helpers/QVStyleHelper.h"

#include <set>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIToolbar.h"

namespace {

// A face the app names, at a point size. A face that is not registered is drawn with the
// system family at the face's weight, so text never goes without a font; each such face is
// logged once.
std::shared_ptr<UIFont> fontOfFace(const std::string& name, UIFontWeight weight, CGFloat size) {
    // A registered face is used as it is, and nothing is logged.
    if (auto font = UIFont::fontWithName(name, size)) {
        return font;
    }
    // The set lives for the whole process, so each missing face is logged only on its first miss.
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
        // Equal minimum and maximum heights pin every line to that height, whatever the font's own
        // leading.
        paragraph.minimumLineHeight = *lineHeight;
        paragraph.maximumLineHeight = *lineHeight;
        // Truncation and centring are applied only through the paragraph style. A style without a
        // line height therefore ignores the layout.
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
    // Absent text gives an empty attributed string, while an empty string still carries the
    // style's attributes.
    if (!text) {
        return NSAttributedString();
    }
    return NSAttributedString(*text, _attributesForStyle(style));
}

NSTextAttributes QVStyleHelper::_attributesForStyle(QVTextStyle style) {
    // Only a screen in the Small bucket counts here, and a pad is never Small. So on a pad these
    // choices always take the larger value.
    const bool small = QVScreenSizeHelper::screenSize() == QVScreenSize::Small;
    // The body size is 16 on a pad, 13 on a Small phone and 15 otherwise. It feeds the sign-in
    // body, placeholder, action and description styles.
    const CGFloat x = _bodyTextSize();
    constexpr auto truncated = LineLayout::TruncatedTail;
    constexpr auto centred = LineLayout::Centred;
    switch (style) {
        case QVTextStyle::HeroTitle:
            // The hero title is 28 points on a phone and 34 on anything else, with a 34-point line
            // either way.
            return textAttributes(_mediumFontOfSize(isPhone() ? 28 : 34), whiteColor(), 34);
        case QVTextStyle::LargeGreyTitle:
            // With no line height this style gets no paragraph style at all, so it neither
            // truncates nor aligns.
            return textAttributes(_mediumFontOfSize(28), coolGreyColor(), std::nullopt);
        case QVTextStyle::Title:
            return textAttributes(_semiBoldFontOfSize(18), whiteColor(), 22);
        case QVTextStyle::CondensedTitle:
            return textAttributes(_mediumCondensedFontOfSize(18), whiteColor(), 21);
        case QVTextStyle::BarTitle:
        // Both bar title styles share one set of attributes.
        case QVTextStyle::BarTitleAlternate:
            return textAttributes(_semiBoldFontOfSize(18), whiteColor(), 24, truncated);
        case QVTextStyle::SectionHeader:
            return textAttributes(_semiBoldFontOfSize(18), pinkRedColor(), 24, truncated);
        case QVTextStyle::ItemTitle:
            return textAttributes(_mediumCondensedFontOfSize(18), whiteColor(), 21, truncated);
        case QVTextStyle::OverlayCaption: {
            auto attributes =
                textAttributes(_mediumCondensedFontOfSize(15), whiteColor(), 17, truncated);
            // Only this style carries a shadow: offset one point right and down, with a blur
            // radius of 1.
            attributes.shadow = NSShadow{overlayBlackColor(), CGSizeMake(1, 1), 1};
            return attributes;
        }
        case QVTextStyle::Body:
            return textAttributes(_mediumFontOfSize(15), whiteColor(), 15);
        case QVTextStyle::LooseBody:
        case QVTextStyle::ListItem:
            return textAttributes(_mediumFontOfSize(15), whiteColor(), 22);
        case QVTextStyle::SmallBold:
            return textAttributes(_semiBoldFontOfSize(13), whiteColor(), 16);
        case QVTextStyle::Detail:
            return textAttributes(_regularFontOfSize(13), darkGreyColor(), 18, truncated);
        case QVTextStyle::SmallCentred:
            return textAttributes(_regularFontOfSize(13), whiteColor(), 16, centred);
        case QVTextStyle::Message:
            return textAttributes(_regularFontOfSize(17), whiteColor(), 23, centred);
        case QVTextStyle::MessageBold:
            return textAttributes(_mediumFontOfSize(17), whiteColor(), 23, centred);
        case QVTextStyle::Caption:
            return textAttributes(_regularFontOfSize(14), whiteColor(), 14, centred);
        case QVTextStyle::Badge:
            return textAttributes(_mediumCondensedFontOfSize(12), whiteColor(), 16, centred);
        case QVTextStyle::CallToAction:
            return textAttributes(_mediumCondensedFontOfSize(16), coolGreyColor(), 16, centred);
        case QVTextStyle::SignInHeading:
            return textAttributes(_registrationLightFontOfSize(24), registrationBlueColor(), 34,
                                  centred);
        case QVTextStyle::SignInSubheading:
            return textAttributes(_registrationLightFontOfSize(20), registrationBlueColor(), 20,
                                  centred);
        case QVTextStyle::SignInNote:
            return textAttributes(_registrationLightFontOfSize(13), registrationGreyColor(), 14);
        case QVTextStyle::SignInWhiteSubheading:
            return textAttributes(_registrationLightFontOfSize(20), whiteColor(), 20, centred);
        case QVTextStyle::SignInBody:
            return textAttributes(_registrationLightFontOfSize(x), registrationBlueColor(), 18);
        case QVTextStyle::SignInBodyMedium:
            return textAttributes(_registrationMediumFontOfSize(x), registrationBlueColor(), 20,
                                  centred);
        case QVTextStyle::SignInDescription:
            // On a 320-point phone the body is 13 points on 18-point lines. On a pad it is 16
            // points on 24-point lines.
            return textAttributes(_registrationLightFontOfSize(x), registrationBlueColor(),
                                  small ? 18 : 24, centred);
        case QVTextStyle::SignInAlert:
            return textAttributes(_registrationLightFontOfSize(small ? 12 : 14), whiteColor(),
                                  small ? 18 : 20, centred);
        case QVTextStyle::SignInAlertBold:
            return textAttributes(_registrationBoldFontOfSize(small ? 12 : 14), whiteColor(),
                                  small ? 18 : 20, centred);
        case QVTextStyle::SignInPlaceholder:
            return textAttributes(_registrationLightFontOfSize(x), registrationFieldColor(), 18);
        case QVTextStyle::SignInAction:
            return textAttributes(_registrationBoldFontOfSize(x), registrationBlueColor(), 18,
                                  centred);
        case QVTextStyle::SignInButtonTitle:
            return textAttributes(_registrationMediumFontOfSize(16), whiteColor(), 19, centred);
        // A style not listed gets empty attributes, so its text shows with the system defaults.
        default:
            return {};
    }
}

CGFloat QVStyleHelper::_bodyTextSize() {
    if (isPad()) {
        return 16;
    }
    // The Small bucket only arises on phones, since a pad returned 16 above.
    return QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 13 : 15;
}

void QVStyleHelper::applyToolbarStyle() {
    // The tint is set on the appearance proxy, so it reaches toolbars app-wide rather than one
    // instance.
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
    // Each face is looked up by name, and the weight is used only when the name is not registered.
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
