#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"

class QVActionSheetViewController;

// How the home screen's tools (search, the live channels, settings) come and go: on a pad in an
// action sheet over the window stack, on a phone at the root of a screen stack presented over the
// home screen.
class QVSheetOrStack {
  public:
    // Shows `screen` in a new sheet on a pad, or at the root of a new `Stack` presented by
    // `presenter` on a phone. Answers the sheet on a pad, nothing on a phone.
    template <class Stack>
    static std::shared_ptr<QVActionSheetViewController> present(
        UIViewController& presenter, const std::shared_ptr<QVBaseViewController>& screen) {
        if (isPad()) {
            return presentInSheet(screen);
        }
        presenter.presentViewController(std::make_shared<Stack>(screen), true);
        return nullptr;
    }

    // Takes `screen` down the way it came: its presented stack on a phone, its sheet on a pad
    // (nothing when it is in none).
    static void close(UIViewController& screen);

  private:
    static std::shared_ptr<QVActionSheetViewController> presentInSheet(
        const std::shared_ptr<QVBaseViewController>& screen);
};
