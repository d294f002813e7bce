#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Helpers/QVTextStyle.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIGeometry.h"
#include "shared/Models/QVVideoObject.h"

class FloatLabelTextField;
class UIButton;
class UITextField;
class UIToolbar;

// The app's look in one place: text styles, the palette, button styles and the layout metrics
// that depend on the idiom and the screen-size bucket. Main thread. The palette's colours are
// made once and shared; everything else is made anew on every call.
class QVStyleHelper {
  public:
    // The whole text in the style's font, colour, paragraph style and shadow. No text gives an
    // empty attributed string.
    static NSAttributedString applyTextStyle(QVTextStyle style,
                                             const std::optional<std::string>& text);

    // Button styles: each sets a clear background, the title's font, the title insets, the title
    // colours and background images of the normal, highlighted and disabled states, and any
    // extra, in that order.
    static void applyPrimaryOneButtonStyleToButton(UIButton& button);
    static void applyPrimaryOneButtonBoldStyleToButton(UIButton& button);
    static void applyPrimaryTwoButtonStyleToButton(UIButton& button);
    static void applyAccessoryButtonStyleToButton(UIButton& button);
    static void applySecondaryButtonStyleToButton(UIButton& button);
    static void applyRegistrationOneButtonStyleToButton(UIButton& button);
    static void applyRegistrationTwoButtonStyleToButton(UIButton& button);
    // The play button's normal image: "btn_play_normal" for an unplayed video, else
    // "btn_play_watched".
    static void applyImageToPlayStateButton(UIButton& button, QVVideoPlayedState state);

    // Every toolbar made afterwards is tinted navy (the sign-in screens' input toolbars).
    static void applyToolbarStyle();

    // Fields: the sign-in kit's floating-label field, and the search field.
    static void applyFloatLabelStyleToField(FloatLabelTextField& field);
    static void applySearchTextFieldStyle(UITextField& field);
    // A toolbar `width` wide with a Done button on the right that ends the field's editing, set
    // as the field's input accessory view.
    static std::shared_ptr<UIToolbar> createAccessoryToolbarWithField(
        const std::shared_ptr<UITextField>& field, CGFloat width);

    // The palette.
    static std::shared_ptr<UIColor> whiteColor();
    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> pinkRedColor();
    static std::shared_ptr<UIColor> darkGreyColor();
    static std::shared_ptr<UIColor> coolGreyColor();
    static std::shared_ptr<UIColor> progressBackgroundColor();
    static std::shared_ptr<UIColor> darkHeaderColor();
    static std::shared_ptr<UIColor> loadingImageCharcoalColor();
    static std::shared_ptr<UIColor> charcoalBlackColor();
    static std::shared_ptr<UIColor> overlayBlackColor();
    static std::shared_ptr<UIColor> overlayAlertBlackColor();
    // The player's error panel: dark enough that its message reads over any frame.
    static std::shared_ptr<UIColor> playerErrorPanelColor();
    static std::shared_ptr<UIColor> playerTrackBarColor();
    static std::shared_ptr<UIColor> playerTickColor();
    static std::shared_ptr<UIColor> playerAdBannerOverlayColor();
    static std::shared_ptr<UIColor> dashboardDividerColor();
    static std::shared_ptr<UIColor> dashboardBackgroundColor();
    static std::shared_ptr<UIColor> dividerColor();
    static std::shared_ptr<UIColor> faqGreyColor();
    static std::shared_ptr<UIColor> faqBackgroundColor();
    static std::shared_ptr<UIColor> headerBackgroundColor();
    static std::shared_ptr<UIColor> registrationBlueColor();
    static std::shared_ptr<UIColor> registrationShadowColor();
    static std::shared_ptr<UIColor> registrationGreyColor();
    static std::shared_ptr<UIColor> registrationFieldColor();
    static std::shared_ptr<UIColor> registrationNavyColor();
    static std::shared_ptr<UIColor> buttonNormalBackgroundColor();
    static std::shared_ptr<UIColor> buttonNormalAccessoryBackgroundColor();
    static std::shared_ptr<UIColor> buttonPressedBackgroundColor();
    static std::shared_ptr<UIColor> buttonDisabledBackgroundColor();
    static std::shared_ptr<UIColor> launchScreenBackgroundColor();
    static std::shared_ptr<UIColor> PageIndicatorTintColor();
    static std::shared_ptr<UIColor> showDetailsBackgroundColour();

    // Layout metrics in points.
    static CGFloat dashboardTitlesIndent();
    static CGFloat showTitlesIndent();
    static CGFloat settingsTitlesIndent();
    static CGFloat primaryButtonIndent();
    static CGFloat finishWatchingCellWidth();
    static CGFloat playerControlsLeadingIndent();
    static CGFloat playerControlsCloseButtonWidth();
    static CGFloat heroTopSpacing();
    static CGFloat heroBottomSpacing();
    static CGFloat sectionsCellLineSpacing();
    static UIEdgeInsets sectionsCellInset();
    // The same size whether or not the hero shows an image.
    static CGSize showHeroCellSizeDisplayingImage(bool displayingImage);
    // 0 on the phone idiom.
    static CGFloat showEpisodeIPadCellHeight();

  private:
    static NSTextAttributes _attributesForStyle(QVTextStyle style);
    // The size the sign-in texts and fields scale with: 16 on pads, 13 on small phones, else 15.
    static CGFloat _bodyTextSize();
    // The two primary styles differ in the title's face and the background images' right cap.
    static void _applyPrimaryButtonStyle(UIButton& button, std::shared_ptr<UIFont> font,
                                         CGFloat rightCap);

    // The faces. There is no regular or bold face of its own: both answer the semi-bold one.
    static std::shared_ptr<UIFont> _regularFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _boldFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _mediumFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _mediumCondensedFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _semiBoldFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _registrationLightFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _registrationMediumFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> _registrationBoldFontOfSize(CGFloat size);
};
