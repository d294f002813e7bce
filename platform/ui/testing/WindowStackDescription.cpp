/*
 * Renders the window stack as text or JSON for diagnostics. factsOf gathers a view's facts once,
 * so the text form (describe) and the JSON form (jsonOf) report the same values, and both recurse
 * into subviews in order. describeWindows and windowsAsJSON walk the screen windows from last to
 * first; describeView renders a single subtree.
 */
#include "platform/ui/testing/WindowStackDescription.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/testing/ViewFinder.h"

namespace {

// Whole numbers without a fraction, others to two places.
std::string number(CGFloat value) {
    // Values within 0.005 of a whole number print as that number: 12.003 gives "12", -0.001 gives
    // "0", and 12.3 gives "12.30".
    if (std::abs(value - std::round(value)) < 0.005) {
        return fmt::format("{}", static_cast<long long>(std::round(value)));
    }
    return fmt::format("{:.2f}", value);
}

// Escapes newlines, double quotes and backslashes so each view's text stays on one line and inside
// its quotes; every other character passes through unchanged.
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

// What both forms say of a view.
struct ViewFacts {
    std::string className;
    // Set only for windows; both forms use its presence to decide whether to print level and key.
    std::optional<double> windowLevel;
    bool keyWindow = false;
    std::string identifier;
    CGRect frame;
    std::optional<std::string> text;
    bool hidden = false;
    // Present only below 1, so a fully opaque view shows no alpha.
    std::optional<double> alpha;
    bool disabled = false;
};

ViewFacts factsOf(const UIView& view) {
    ViewFacts facts;
    facts.className = NSStringFromClass(view);
    facts.identifier = view.accessibilityIdentifier;
    facts.frame = view.frame();
    facts.text = visibleTextOf(view);
    facts.hidden = view.isHidden();
    if (const auto* window = dynamic_cast<const UIWindow*>(&view)) {
        facts.windowLevel = window->windowLevel;
        facts.keyWindow = window->isKeyWindow();
    }
    if (view.alpha() < 1) {
        facts.alpha = view.alpha();
    }
    const auto* control = dynamic_cast<const UIControl*>(&view);
    // Only a UIControl can be marked disabled.
    facts.disabled = control && !control->isEnabled();
    return facts;
}

void describe(const UIView& view, int depth, std::string& out) {
    const ViewFacts facts = factsOf(view);
    // Two spaces for each level, so windows start at column zero and each subview sits under its
    // parent.
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += facts.className;
    if (facts.windowLevel) {
        out += " level " + number(*facts.windowLevel);
        if (facts.keyWindow) {
            out += " key";
        }
    }
    if (!facts.identifier.empty()) {
        out += " #" + facts.identifier;
    }
    const CGRect& frame = facts.frame;
    out += fmt::format(" ({}, {}, {}, {})", number(frame.origin.x), number(frame.origin.y),
                       number(frame.size.width), number(frame.size.height));
    if (facts.text) {
        out += " " + quoted(*facts.text);
    }
    if (facts.hidden) {
        out += " hidden";
    }
    if (facts.alpha) {
        out += " alpha " + number(*facts.alpha);
    }
    if (facts.disabled) {
        out += " disabled";
    }
    out += "\n";
    for (const auto& subview : view.subviews()) {
        describe(*subview, depth + 1, out);
    }
}

nlohmann::json jsonOf(const UIView& view) {
    const ViewFacts facts = factsOf(view);
    const CGRect& frame = facts.frame;
    nlohmann::json node = {
        {"class", facts.className},
        {"frame", {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}}};
    if (facts.windowLevel) {
        node["level"] = *facts.windowLevel;
        // "key" appears only next to "level", so each window carries it, even when false, and no
        // other view does.
        node["key"] = facts.keyWindow;
    }
    if (!facts.identifier.empty()) {
        node["id"] = facts.identifier;
    }
    if (facts.text) {
        node["text"] = *facts.text;
    }
    if (facts.hidden) {
        node["hidden"] = true;
    }
    if (facts.alpha) {
        node["alpha"] = *facts.alpha;
    }
    if (facts.disabled) {
        node["disabled"] = true;
    }
    // Always an array, empty for a leaf, so every node has "subviews".
    nlohmann::json subviews = nlohmann::json::array();
    for (const auto& subview : view.subviews()) {
        subviews.push_back(jsonOf(*subview));
    }
    node["subviews"] = std::move(subviews);
    return node;
}

}  // namespace

std::string WindowStackDescription::describeWindows() {
    std::string out;
    const auto windows = UIApplication::sharedApplication().screenWindows();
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

nlohmann::json WindowStackDescription::windowsAsJSON() {
    nlohmann::json windows = nlohmann::json::array();
    const auto all = UIApplication::sharedApplication().screenWindows();
    for (auto window = all.rbegin(); window != all.rend(); ++window) {
        windows.push_back(jsonOf(**window));
    }
    // The windows array is wrapped in an object with a single "windows" key.
    return {{"windows", std::move(windows)}};
}
