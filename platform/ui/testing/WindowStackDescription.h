#pragma once

#include <string>

#include "platform/ui/UIView.h"

// The application's visible windows as an indented text tree, the highest level first, one
// line a view: class, "#identifier", frame in its superview, the text it shows in quotes, and
// "hidden", "alpha 0.5" or "disabled" where they apply. For test failures and the host's log.
class WindowStackDescription {
  public:
    static std::string describeWindows();
    static std::string describeView(const UIView& view);
};
