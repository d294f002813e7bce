/*
 * Styles buttons by filling a ButtonStyle record for each look and handing it to applyButtonStyle,
 * which applies it to the three control states in a fixed sequence. Background images come either
 * from one-point colour images or from bundle images stretched with a right cap. The primary
 * styles go through the private shared routine, which also left-aligns the content. Fonts and
 * colours come from the rest of the helper; records and images are made anew on every call.
 */
#include <array>
#include <utility>
#include <vector>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "corelib/UIImage+Color.h"
#include "platform/ui/UIButton.h"

namespace {

// The indexes pair with ButtonStyle::titleColors, so both arrays must keep this normal,
// highlighted, disabled order.
constexpr std::array<UIControlState, 3> styledStates = {
    UIControlStateNormal, UIControlStateHighlighted, UIControlStateDisabled};

struct ButtonStyle {
    std::shared_ptr<UIFont> font;
    UIEdgeInsets titleInsets;
    // Normal, highlighted, disabled.
    std::array<std::shared_ptr<UIColor>, 3> titleColors;
    // Only the states listed get a background image.
    std::vector<std::pair<UIControlState, std::shared_ptr<UIImage>>> backgroundImages;
};

// States missing from backgroundImages keep whatever background image the button already had,
// since only the listed states are set.
void applyButtonStyle(UIButton& button, const ButtonStyle& style) {
    button.setBackgroundColor(UIColor::clearColor());
    button.titleLabel()->setFont(style.font);
    button.titleEdgeInsets = style.titleInsets;
    for (std::size_t index = 0; index < styledStates.size(); ++index) {
        button.setTitleColor(style.titleColors[index], styledStates[index]);
    }
    for (const auto& [state, image] : style.backgroundImages) {
        button.setBackgroundImage(image, state);
    }
}

// One-point images of the colours for the normal, highlighted and disabled states.
std::vector<std::pair<UIControlState, std::shared_ptr<UIImage>>> colorImages(
    const std::shared_ptr<UIColor>& normal, const std::shared_ptr<UIColor>& highlighted,
    const std::shared_ptr<UIColor>& disabled) {
    return {{UIControlStateNormal, imageWithColor(normal)},
            {UIControlStateHighlighted, imageWithColor(highlighted)},
            {UIControlStateDisabled, imageWithColor(disabled)}};
}

// The bundle's image stretched between its caps; nothing when the bundle lacks it.
std::shared_ptr<UIImage> stretchableImage(const std::string& name, CGFloat rightCap) {
    // The rightmost rightCap points keep their shape and the rest of the image stretches, so a cap
    // of 60 keeps the last 60 points intact at any button width.
    const auto image = UIImage::imageNamed(name);
    return image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 0, 0, rightCap),
                                                      UIImageResizingMode::Stretch)
                 : nullptr;
}

// The title inset of all but the primary styles: 5 points on the left only.
const UIEdgeInsets plainTitleInsets = UIEdgeInsetsMake(0, 5, 0, 0);

}  // namespace

void QVStyleHelper::applyPrimaryOneButtonStyleToButton(UIButton& button) {
    // The cap is 60 here against 62 in the bold style; both use the same three bundle images.
    _applyPrimaryButtonStyle(button, _regularFontOfSize(20), 60);
}

void QVStyleHelper::applyPrimaryOneButtonBoldStyleToButton(UIButton& button) {
    _applyPrimaryButtonStyle(button, _mediumFontOfSize(20), 62);
}

void QVStyleHelper::_applyPrimaryButtonStyle(UIButton& button, std::shared_ptr<UIFont> font,
                                             CGFloat rightCap) {
    const CGFloat indent = primaryButtonIndent();
    const bool pad = isPad();
    // On pads the right title inset grows by 60: with the pad indent of 16 the title sits between
    // 16 on the left and 76 on the right, while on a regular phone it is 14 on both sides.
    applyButtonStyle(
        button, {std::move(font),
                 UIEdgeInsetsMake(0, indent, 0, pad ? indent + 60 : indent),
                 {whiteColor(), whiteColor(), whiteColor()},
                 {{UIControlStateNormal, stretchableImage("btn_primary_normal", rightCap)},
                  {UIControlStateHighlighted, stretchableImage("btn_primary_pressed", rightCap)},
                  {UIControlStateDisabled, stretchableImage("btn_primary_disabled", rightCap)}}});
    // Set after the style, so the title starts at the left inset instead of being centred.
    button.contentHorizontalAlignment = UIControlContentHorizontalAlignment::Left;
}

void QVStyleHelper::applyPrimaryTwoButtonStyleToButton(UIButton& button) {
    applyButtonStyle(button,
                     {_regularFontOfSize(18),
                      plainTitleInsets,
                      {whiteColor(), whiteColor(), whiteColor()},
                      colorImages(buttonNormalBackgroundColor(), buttonPressedBackgroundColor(),
                                  buttonDisabledBackgroundColor())});
}

// The highlighted and disabled states get no image of their own here.
void QVStyleHelper::applyAccessoryButtonStyleToButton(UIButton& button) {
    applyButtonStyle(
        button, {_regularFontOfSize(20),
                 plainTitleInsets,
                 {whiteColor(), whiteColor(), whiteColor()},
                 {{UIControlStateNormal, imageWithColor(buttonNormalAccessoryBackgroundColor())}}});
}

void QVStyleHelper::applySecondaryButtonStyleToButton(UIButton& button) {
    // The primary-two colours reversed: they tint the title, while every state's background is
    // black.
    applyButtonStyle(button, {_regularFontOfSize(18),
                              plainTitleInsets,
                              {buttonNormalBackgroundColor(), buttonPressedBackgroundColor(),
                               buttonDisabledBackgroundColor()},
                              colorImages(blackColor(), blackColor(), blackColor())});
}

void QVStyleHelper::applyRegistrationOneButtonStyleToButton(UIButton& button) {
    applyButtonStyle(button, {_registrationMediumFontOfSize(16),
                              plainTitleInsets,
                              {whiteColor(), whiteColor(), whiteColor()},
                              colorImages(registrationBlueColor(), registrationNavyColor(),
                                          registrationGreyColor())});
    // Keeps the button from altering its disabled background, so the grey image shows as given.
    button.adjustsImageWhenDisabled = false;
}

void QVStyleHelper::applyRegistrationTwoButtonStyleToButton(UIButton& button) {
    // The disabled title colour is a new 20% alpha copy of the blue, made on each call; the
    // background is white except when highlighted.
    applyButtonStyle(button, {_registrationMediumFontOfSize(16),
                              plainTitleInsets,
                              {registrationBlueColor(), registrationBlueColor(),
                               registrationBlueColor()->colorWithAlphaComponent(0.2)},
                              colorImages(whiteColor(), dashboardBackgroundColor(), whiteColor())});
}

void QVStyleHelper::applyImageToPlayStateButton(UIButton& button, QVVideoPlayedState state) {
    // Only the normal state's image is replaced; the other states keep theirs.
    button.setImage(UIImage::imageNamed(state == QVVideoPlayedState::Unplayed ? "btn_play_normal"
                                                                              : "btn_play_watched"),
                    UIControlStateNormal);
}
