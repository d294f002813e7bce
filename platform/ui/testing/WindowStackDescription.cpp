#include "platform/ui/testing/WindowStackDescription.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/testing/ViewFinder.h"

namespace {

// Whole numbers without a fraction, others to two places.
std::string number(CGFloat value) {
    if (std::abs(value - std::round(value)) < 0.005) {
        return fmt::format("{}", static_cast<long long>(std::round(value)));
    }
    return fmt::format("{:.2f}", value);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

void describe(const UIView& view, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += NSStringFromClass(view);
    if (const auto* window = dynamic_cast<const UIWindow*>(&view)) {
        out += " level " + number(window->windowLevel);
        if (window->isKeyWindow()) {
            out += " key";
        }
    }
    if (!view.accessibilityIdentifier.empty()) {
        out += " #" + view.accessibilityIdentifier;
    }
    const CGRect frame = view.frame();
    out += fmt::format(" ({}, {}, {}, {})", number(frame.origin.x), number(frame.origin.y),
                       number(frame.size.width), number(frame.size.height));
    if (const auto text = visibleTextOf(view)) {
        out += " " + quoted(*text);
    }
    if (view.isHidden()) {
        out += " hidden";
    }
    if (view.alpha() < 1) {
        out += " alpha " + number(view.alpha());
    }
    if (const auto* control = dynamic_cast<const UIControl*>(&view);
        control && !control->isEnabled()) {
        out += " disabled";
    }
    out += "\n";
    for (const auto& subview : view.subviews()) {
        describe(*subview, depth + 1, out);
    }
}

}  // namespace

std::string WindowStackDescription::describeWindows() {
    std::string out;
    const auto windows = UIApplication::sharedApplication().windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        describe(**window, 0, out);
    }
    return out;
}

std::string WindowStackDescription::describeView(const UIView& view) {
    std::string out;
    describe(view, 0, out);
    return out;
}
