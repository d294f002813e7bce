#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/CGGeometry.h"
#include "tests/sim/HostRun.h"

// Frames print as the host's tree prints them when an expectation fails.
void PrintTo(const CGRect& rect, std::ostream* out);

namespace lumora::test {

// What a printed tree says of one view.
struct HostView {
    std::string className;
    std::string id;
    std::optional<std::string> text;
    // In its superview.
    CGRect frame = CGRectZero;
    // Frames added up from its window (lists as if unscrolled): where it is on the screen.
    CGRect onScreen = CGRectZero;
    // Its own flags.
    bool hidden = false;
    CGFloat alpha = 1;
    bool disabled = false;
    // Neither it nor a superview hidden or wholly transparent.
    bool shown = true;
    // A window's level, and whether it is the key window.
    std::optional<CGFloat> level;
    bool key = false;
    // The view in the tree, for its subviews.
    const nlohmann::json* node = nullptr;
};

void PrintTo(const HostView& view, std::ostream* out);

// Whether `inner` lies whole in `outer`.
bool liesWithin(const CGRect& inner, const CGRect& outer);

// The view trees a host run printed with `tree --json`.
class HostTree {
  public:
    // Every tree printed in `output`, in order.
    static std::vector<nlohmann::json> all(const std::string& output);
    // The first tree printed after `mark` in `output`; none when there is none.
    static std::optional<nlohmann::json> after(const std::string& output, const std::string& mark);
    // The first tree the step `name` printed (see echoedStep); none when it printed none.
    static std::optional<nlohmann::json> ofStep(const HostRun& run, const std::string& name);
    // The same, failing the test when the step printed none (then a tree of no views).
    static nlohmann::json expectedOfStep(const HostRun& run, const std::string& name);
    // Every view of every window (top window first), depth first; from a view of a tree, that
    // view and those in it (their place on the screen then counted from its superview).
    static std::vector<HostView> views(const nlohmann::json& tree);
    // The first view with accessibility identifier `id`; none when there is none.
    static std::optional<HostView> find(const nlohmann::json& tree, const std::string& id);
    // The first view of the class `className`; none when there is none.
    static std::optional<HostView> findClass(const nlohmann::json& tree,
                                             const std::string& className);
    // The first view showing exactly `text`; none when there is none.
    static std::optional<HostView> findText(const nlohmann::json& tree, const std::string& text);
    // The window at `level`; none when there is none.
    static std::optional<HostView> window(const nlohmann::json& tree, CGFloat level);
    // The screen: the frame of the app's own window, under every other.
    static CGRect screen(const nlohmann::json& tree);
    // What each cast receiver on the host's network is doing ("Living Room TV (connected): ...").
    static std::vector<std::string> castReceivers(const nlohmann::json& tree);
    // The screen rectangle of the first view with `id` that lies whole between `top` and
    // `bottom` (frames add up from the window down; the lists are unscrolled).
    static std::optional<CGRect> firstVisible(const nlohmann::json& tree, const std::string& id,
                                              CGFloat top, CGFloat bottom);
};

}  // namespace lumora::test
