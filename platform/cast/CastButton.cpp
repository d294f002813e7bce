/*
 * Implements the cast button. make sets its identifier, its tap target and, when a context exists,
 * registers it with the session manager. _update sets the selected state from whether a cast
 * session is connected, and the session callbacks call _update again. A tap opens the device
 * chooser through the context. drawRect scales a glyph to the bounds: a screen outline open at its
 * lower left, two arcs and a dot centred on that corner, and an inner rectangle filled while the
 * button is selected.
 */
#include "platform/cast/CastButton.h"

#include <algorithm>
#include <numbers>

#include "platform/cast/CastContext.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/UIColor.h"

std::shared_ptr<CastButton> CastButton::make(const CGRect& frame) {
    auto button = std::make_shared<CastButton>(frame);
    button->accessibilityIdentifier = "castDeviceChooserButton";
    button->addTarget(button, &CastButton::_tapped, UIControlEventTouchUpInside);
    // A button made before the context is set up never registers, so its selection is worked out
    // only once, below.
    if (CastContext::isSharedInstanceSet()) {
        CastContext::sharedInstance().sessionManager()->addListener(button);
    }
    button->_update();
    return button;
}

void CastButton::_tapped() {
    // Without this check, sharedInstance would throw std::logic_error.
    if (!CastContext::isSharedInstanceSet()) {
        LOG_WARNING("cast: the button is tapped before the cast context is set up");
        return;
    }
    CastContext::sharedInstance().presentDeviceChooser();
}

void CastButton::_update() {
    // The && short-circuits, so sharedInstance, which throws, is not called when no context is
    // set.
    setSelected(CastContext::isSharedInstanceSet() &&
                CastContext::sharedInstance().sessionManager()->hasConnectedCastSession());
}

// The cast glyph: a screen with waves rising from its lower left corner, filled while casting.
void CastButton::drawRect(const CGRect& rect, CGContext& context) {
    // The base class draws first, so the glyph sits on top.
    UIButton::drawRect(rect, context);
    const auto colour = tintColor() ? tintColor() : UIColor::whiteColor();
    // The screen is 4:3 and its height is side × 0.75. For example, a 40×24 rect gives min(40, 32)
    // × 0.6 = 19.2, so the screen is 19.2×14.4 with its origin at (10.4, 4.8).
    const CGFloat side = std::min(rect.size.width, rect.size.height * 4 / 3) * 0.6;
    // Empty or negative bounds draw nothing beyond the base button.
    if (side <= 0) {
        return;
    }
    const CGRect screen{{(rect.size.width - side) / 2, (rect.size.height - side * 0.75) / 2},
                        {side, side * 0.75}};
    CGStrokeStyle stroke;
    // The line is at least 1 point wide; a side of 19.2 gives 1.6.
    stroke.lineWidth = std::max<CGFloat>(1, side / 12);
    stroke.lineCap = CGLineCap::Round;
    stroke.lineJoin = CGLineJoin::Round;
    const CGPoint corner{screen.origin.x, screen.origin.y + screen.size.height};
    CGPath frame;
    // The outline starts 30% of the way down the left edge and runs up, across the top, down the
    // right side and back along the bottom to 45% of the width. This leaves the lower left open
    // for the waves.
    frame.moveToPoint({screen.origin.x, screen.origin.y + screen.size.height * 0.3});
    frame.addLineToPoint(screen.origin);
    frame.addLineToPoint({screen.origin.x + screen.size.width, screen.origin.y});
    frame.addLineToPoint({screen.origin.x + screen.size.width, corner.y});
    frame.addLineToPoint({screen.origin.x + screen.size.width * 0.45, corner.y});
    context.strokePath(frame, *colour, stroke);
    if (isSelected()) {
        // The filled rectangle is inset by 14% of the side on each edge.
        const CGFloat inset = side * 0.14;
        context.fillRect({{screen.origin.x + inset, screen.origin.y + inset},
                          {screen.size.width - 2 * inset, screen.size.height - 2 * inset}},
                         *colour);
    }
    // The two arcs have radii of 18% and 36% of the side; each is a quarter arc from -π/2 to 0
    // centred on the lower-left corner.
    for (const CGFloat radius : {side * 0.18, side * 0.36}) {
        CGPath wave;
        wave.addArc(corner, radius, -std::numbers::pi / 2, 0, true);
        context.strokePath(wave, *colour, stroke);
    }
    // The dot is a circle centred on the corner, with a radius of 9% of the side.
    const CGFloat dot = side * 0.09;
    context.fillPath(CGPath::ellipseInRect({{corner.x - dot, corner.y - dot}, {2 * dot, 2 * dot}}),
                     *colour, CGPathFillRule::Winding);
}
