#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/UIInterfaceOrientation.h"
#include "platform/ui/UIGeometry.h"

class UIView;
class UIWindow;

// A screen that does not take the orientation the interface turns to (a portrait list under a
// landscape-only player on a phone) is never laid out in it: its view keeps its size and layout
// and is drawn turned, upright on the device as it was, until the interface turns back to an
// orientation the screen takes. Then it fills its window again, as it was.
class UITurnedScreens {
  public:
    // Before the screen's bounds change from `from` to `to` (`resizes`: they change shape): the
    // views of the controllers filling `windows` that do not take `to` stop following their
    // window's size, and those kept before that take `to` are given back.
    void interfaceWillTurn(const std::vector<std::shared_ptr<UIWindow>>& windows,
                           UIInterfaceOrientation from, UIInterfaceOrientation to, bool resizes);
    // After: each kept view stands turned in the middle of `screen`, and each given back fills
    // it.
    void interfaceDidTurn(UIInterfaceOrientation to, const CGRect& screen);
    // Whether `view` is kept in an orientation other than the interface's.
    bool keeps(const UIView& view) const;

  private:
    struct Kept {
        std::weak_ptr<UIView> view;
        // The orientation it was laid out in.
        UIInterfaceOrientation orientation;
        unsigned autoresizingMask;
    };

    std::vector<Kept> kept_;
    std::vector<Kept> givenBack_;
};
