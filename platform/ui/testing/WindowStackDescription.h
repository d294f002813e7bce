#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/UIView.h"

// The application's visible windows, the highest level first, for test failures and the host.
// As an indented text tree, one line a view: class, "#identifier", frame in its superview, the
// text it shows in quotes, and "hidden", "alpha 0.5" or "disabled" where they apply. As JSON,
// the same facts: {"windows": [view...]}, each view {"class", "frame": [x, y, width, height],
// "subviews": [...]} with "id", "text", "hidden", "alpha", "disabled", and a window's "level" and
// "key", present only where they apply.
class WindowStackDescription {
  public:
    static std::string describeWindows();
    static std::string describeView(const UIView& view);
    static nlohmann::json windowsAsJSON();
};
