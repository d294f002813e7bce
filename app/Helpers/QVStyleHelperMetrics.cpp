/*
 * Gives layout metrics either by picking one of four values through byDevice, which checks the pad
 * idiom before the phone's screen-size bucket, or by scaling the main screen's width.
 */
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/UIScreen.h"

namespace {

// Read on every call; nothing here is cached.
CGFloat mainScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The tablet's value on the tablet idiom; on any other, the value of the phone's bucket.
template <typename Value>
Value byDevice(Value tablet, Value small, Value regular, Value large) {
    if (isPad()) {
        return tablet;
    }
    switch (QVScreenSizeHelper::screenSize()) {
        case QVScreenSize::Small:
            return small;
        case QVScreenSize::Regular:
            return regular;
        // Large leaves the switch, so it and any value outside the three cases both get the large
        // value.
        case QVScreenSize::Large:
            break;
    }
    return large;
}

}  // namespace

CGFloat QVStyleHelper::dashboardTitlesIndent() {
    // The show and settings titles reuse this, so one change moves all three.
    return byDevice<CGFloat>(31, 13, 14, 15);
}

CGFloat QVStyleHelper::showTitlesIndent() {
    return dashboardTitlesIndent();
}

CGFloat QVStyleHelper::settingsTitlesIndent() {
    return dashboardTitlesIndent();
}

CGFloat QVStyleHelper::primaryButtonIndent() {
    return byDevice<CGFloat>(16, 13, 14, 15);
}

CGFloat QVStyleHelper::finishWatchingCellWidth() {
    // A 375-point screen gives 335.
    return mainScreenWidth() - 40;
}

CGFloat QVStyleHelper::playerControlsLeadingIndent() {
    return byDevice<CGFloat>(21, 16, 16, 16);
}

CGFloat QVStyleHelper::playerControlsCloseButtonWidth() {
    return byDevice<CGFloat>(60, 51, 51, 51);
}

CGFloat QVStyleHelper::heroTopSpacing() {
    return byDevice<CGFloat>(35, 16, 16, 16);
}

CGFloat QVStyleHelper::heroBottomSpacing() {
    return byDevice<CGFloat>(25, 8, 8, 8);
}

CGFloat QVStyleHelper::sectionsCellLineSpacing() {
    return byDevice<CGFloat>(6, 2, 3, 4);
}

UIEdgeInsets QVStyleHelper::sectionsCellInset() {
    return byDevice(UIEdgeInsetsMake(0, 23, 6, 23), UIEdgeInsetsMake(0, 5, 3, 5),
                    UIEdgeInsetsMake(0, 6, 4, 6), UIEdgeInsetsMake(0, 7, 5, 7));
}

CGSize QVStyleHelper::showHeroCellSizeDisplayingImage(bool /*displayingImage*/) {
    const CGFloat width = mainScreenWidth();
    // Pads scale with the width, 1024 giving about 329.8; phones add 60, 375 giving 435.
    return CGSizeMake(width, isPad() ? width * 0.3221 : width + 60);
}

CGFloat QVStyleHelper::showEpisodeIPadCellHeight() {
    // Tested by isPhone, unlike byDevice's isPad, so any idiom that is not the phone takes the
    // sizes below, and any bucket but Regular gets 308.
    if (isPhone()) {
        return 0;
    }
    return QVScreenSizeHelper::screenSize() == QVScreenSize::Regular ? 250 : 308;
}
