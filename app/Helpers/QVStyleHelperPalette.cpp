/*
 * Answers the app's colours, each held in a function-local static that is initialised on the first
 * call, so every later call returns the same object. Base colours come from the platform or from a
 * hexadecimal string with an alpha. Derived ones are the shared white, black or registration blue
 * with a new alpha, built once from that base. Some functions share a value without sharing an
 * object, so comparing their pointers tells them apart.
 */
#include "app/Helpers/QVStyleHelper.h"

#include "corelib/UIColor+Convert.h"

// Each colour is made on its first use and shared afterwards; the few that name another colour
// answer that colour's own object. Every hexadecimal value here is well formed.

std::shared_ptr<UIColor> QVStyleHelper::whiteColor() {
    static const auto color = UIColor::whiteColor();
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::blackColor() {
    static const auto color = UIColor::blackColor();
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::pinkRedColor() {
    // Same value as buttonNormalBackgroundColor, but a separate object.
    static const auto color = colorWithHex("ff004f", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::darkGreyColor() {
    static const auto color = colorWithHex("7B7B7B", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::coolGreyColor() {
    static const auto color = colorWithHex("b2b2b3", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::progressBackgroundColor() {
    // coolGreyColor's value at 40% alpha, built from the string rather than from that colour's
    // object.
    static const auto color = colorWithHex("b2b2b3", 0.4);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::darkHeaderColor() {
    static const auto color = colorWithHex("333333", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::loadingImageCharcoalColor() {
    static const auto color = colorWithHex("202020", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::charcoalBlackColor() {
    // Same value as loadingImageCharcoalColor, held in its own static.
    static const auto color = colorWithHex("202020", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::overlayBlackColor() {
    // Built from the shared black, so blackColor's static is initialised first if it was not
    // already.
    static const auto color = blackColor()->colorWithAlphaComponent(0.4);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::playerErrorPanelColor() {
    static const auto color = blackColor()->colorWithAlphaComponent(0.9);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::overlayAlertBlackColor() {
    static const auto color = blackColor()->colorWithAlphaComponent(0.7);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::playerTrackBarColor() {
    static const auto color = whiteColor()->colorWithAlphaComponent(0.3);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::playerTickColor() {
    // Alpha 1 gives white's value again, but as a new object rather than whiteColor's own.
    static const auto color = whiteColor()->colorWithAlphaComponent(1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::playerAdBannerOverlayColor() {
    static const auto color = blackColor()->colorWithAlphaComponent(0.6);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::dashboardDividerColor() {
    // Same value as coolGreyColor, in its own static.
    static const auto color = colorWithHex("b2b2b3", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::dashboardBackgroundColor() {
    // Opaque black as a new object; faqBackgroundColor answers this object, not blackColor's.
    static const auto color = blackColor()->colorWithAlphaComponent(1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::dividerColor() {
    static const auto color = colorWithHex("363636", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::faqGreyColor() {
    return dividerColor();
}

std::shared_ptr<UIColor> QVStyleHelper::faqBackgroundColor() {
    return dashboardBackgroundColor();
}

std::shared_ptr<UIColor> QVStyleHelper::headerBackgroundColor() {
    static const auto color = blackColor()->colorWithAlphaComponent(0.85);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::registrationBlueColor() {
    static const auto color = colorWithHex("072c4e", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::registrationShadowColor() {
    return registrationBlueColor();
}

std::shared_ptr<UIColor> QVStyleHelper::registrationGreyColor() {
    // The registration blue at 30% alpha; the floating-label fields and the first registration
    // button's disabled background use it.
    static const auto color = registrationBlueColor()->colorWithAlphaComponent(0.3);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::registrationFieldColor() {
    static const auto color = colorWithHex("979797", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::registrationNavyColor() {
    static const auto color = colorWithHex("051E36", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::buttonNormalBackgroundColor() {
    // The primary-two style's normal background and the secondary style's normal title colour.
    static const auto color = colorWithHex("ff004f", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::buttonNormalAccessoryBackgroundColor() {
    static const auto color = colorWithHex("00B2C0", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::buttonPressedBackgroundColor() {
    static const auto color = colorWithHex("D70042", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::buttonDisabledBackgroundColor() {
    static const auto color = colorWithHex("FFBDD2", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::launchScreenBackgroundColor() {
    // Taken from the platform directly, not through blackColor, so it is an object of its own.
    static const auto color = UIColor::blackColor();
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::PageIndicatorTintColor() {
    static const auto color = colorWithHex("d6d6d6", 1);
    return color;
}

std::shared_ptr<UIColor> QVStyleHelper::showDetailsBackgroundColour() {
    // Black at 46%, between the overlay's 40% and the ad banner's 60%.
    static const auto color = blackColor()->colorWithAlphaComponent(0.46);
    return color;
}
