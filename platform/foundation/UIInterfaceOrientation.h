#pragma once

// Which way the interface is turned, as the platform names it: in landscape right the device's
// top edge points left (it was turned a quarter anticlockwise), in landscape left it points right.
enum class UIInterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

enum UIInterfaceOrientationMask : unsigned {
    UIInterfaceOrientationMaskPortrait = 1u << 1,
    UIInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    UIInterfaceOrientationMaskLandscapeRight = 1u << 3,
    UIInterfaceOrientationMaskLandscapeLeft = 1u << 4,
    UIInterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    UIInterfaceOrientationMaskAll = 0x1eu,
    UIInterfaceOrientationMaskAllButUpsideDown = 0x1au,
};

inline constexpr UIInterfaceOrientationMask operator|(UIInterfaceOrientationMask a,
                                                      UIInterfaceOrientationMask b) {
    return static_cast<UIInterfaceOrientationMask>(static_cast<unsigned>(a) | b);
}

inline constexpr UIInterfaceOrientationMask operator&(UIInterfaceOrientationMask a,
                                                      UIInterfaceOrientationMask b) {
    return static_cast<UIInterfaceOrientationMask>(static_cast<unsigned>(a) & b);
}

// The mask holding only `orientation` (none for Unknown).
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskOf(
    UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientation::Unknown
               ? UIInterfaceOrientationMask{}
               : static_cast<UIInterfaceOrientationMask>(1u << static_cast<unsigned>(orientation));
}

inline constexpr bool UIInterfaceOrientationIsLandscape(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientation::LandscapeRight ||
           orientation == UIInterfaceOrientation::LandscapeLeft;
}

// "portrait", "upside-down portrait", "landscape right", "landscape left".
const char* UIInterfaceOrientationName(UIInterfaceOrientation orientation);
