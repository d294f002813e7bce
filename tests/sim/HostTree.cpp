/*
 * Reads the JSON view trees that a host run prints, one per line, and answers test queries about
 * them. HostTree::all keeps each line that parses as an object holding "windows", and after and
 * ofStep pick the first such tree past a marker. Every view query goes through findView. findView
 * walks each window depth first with walk, building a HostView per node through viewOf. A view's
 * on-screen rect is its frame offset by its superview's on-screen origin, and it counts as shown
 * only if its superview was shown. Each HostView keeps a pointer into the parsed json, so the tree
 * must outlive the views found in it.
 */
#include "tests/sim/HostTree.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

// Lets gtest print a CGRect in failure messages as (x, y, width, height).
void PrintTo(const CGRect& rect, std::ostream* out) {
    *out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
         << rect.size.height << ")";
}

namespace lumora::test {

namespace {

// The frame is an array of x, y, width and height; at throws if it has fewer than four entries.
CGRect rectOf(const nlohmann::json& frame) {
    return CGRectMake(frame.at(0).get<CGFloat>(), frame.at(1).get<CGFloat>(),
                      frame.at(2).get<CGFloat>(), frame.at(3).get<CGFloat>());
}

HostView viewOf(const nlohmann::json& node, CGPoint origin, bool superviewShown) {
    HostView view;
    view.className = node.value("class", "");
    view.id = node.value("id", "");
    if (node.contains("text")) {
        view.text = node.at("text").get<std::string>();
    }
    view.frame = rectOf(node.at("frame"));
    // Example: frame origin (10, 20) under a superview whose on-screen origin is (100, 50) gives
    // an on-screen origin of (110, 70).
    view.onScreen = CGRectOffset(view.frame, origin.x, origin.y);
    view.hidden = node.value("hidden", false);
    view.alpha = node.value("alpha", CGFloat(1));
    view.disabled = node.value("disabled", false);
    // A view with alpha 0, or one under a superview that is not shown, is not shown even when its
    // own hidden flag is false.
    view.shown = superviewShown && !view.hidden && view.alpha > 0;
    if (node.contains("level")) {
        view.level = node.at("level").get<CGFloat>();
    }
    view.key = node.value("key", false);
    // Points at the node inside the caller's tree, not at a copy.
    view.node = &node;
    return view;
}

// Visits `node` and the views in it, depth first, until `visit` answers true.
bool walk(const nlohmann::json& node, CGPoint origin, bool superviewShown,
          const std::function<bool(const HostView&)>& visit) {
    const HostView view = viewOf(node, origin, superviewShown);
    if (visit(view)) {
        return true;
    }
    // Each view found refers into the tree itself.
    const auto subviews = node.find("subviews");
    // any_of stops at the first subview whose walk answers true, so a match deep down ends the
    // search at every level above it.
    return subviews != node.end() &&
           std::ranges::any_of(*subviews, [&](const nlohmann::json& subview) {
               return walk(subview, view.onScreen.origin, view.shown, visit);
           });
}

// The first view of `tree` (or of the one view given, and those in it), depth first, that
// `accepts` takes.
std::optional<HostView> findView(const nlohmann::json& tree,
                                 const std::function<bool(const HostView&)>& accepts) {
    std::optional<HostView> found;
    const auto visit = [&](const HostView& view) {
        if (accepts(view)) {
            found = view;
        }
        // Answering true once something is found stops the walk; a predicate that never accepts
        // lets every view be visited.
        return found.has_value();
    };
    // A whole tree is recognised by "windows", and each window is walked from the screen origin; a
    // single view is recognised by its "frame". Anything else finds nothing.
    if (tree.contains("windows")) {
        for (const auto& window : tree.at("windows")) {
            if (walk(window, CGPointZero, true, visit)) {
                break;
            }
        }
    } else if (tree.contains("frame")) {
        walk(tree, CGPointZero, true, visit);
    }
    return found;
}

}  // namespace

void PrintTo(const HostView& view, std::ostream* out) {
    *out << view.className;
    if (!view.id.empty()) {
        *out << " #" << view.id;
    }
    *out << " ";
    ::PrintTo(view.frame, out);
    if (view.text) {
        *out << " \"" << *view.text << "\"";
    }
    if (view.hidden) {
        *out << " hidden";
    }
    if (view.alpha < 1) {
        *out << " alpha " << view.alpha;
    }
    if (view.disabled) {
        *out << " disabled";
    }
}

bool liesWithin(const CGRect& inner, const CGRect& outer) {
    return CGRectGetMinX(inner) >= CGRectGetMinX(outer) &&
           CGRectGetMinY(inner) >= CGRectGetMinY(outer) &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
           CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

std::vector<nlohmann::json> HostTree::all(const std::string& output) {
    std::vector<nlohmann::json> trees;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Other commands print JSON objects a line too.
        if (line.starts_with('{')) {
            // With exceptions turned off, a malformed line yields a discarded value instead of
            // throwing, and is_object rejects it.
            auto tree = nlohmann::json::parse(line, nullptr, false);
            if (tree.is_object() && tree.contains("windows")) {
                trees.push_back(std::move(tree));
            }
        }
    }
    return trees;
}

std::optional<nlohmann::json> HostTree::after(const std::string& output, const std::string& mark) {
    const auto start = output.find(mark);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    // Trees printed before the mark are ignored, and only the first tree after it is returned.
    auto trees = all(output.substr(start));
    return trees.empty() ? std::nullopt : std::optional<nlohmann::json>(std::move(trees.front()));
}

std::optional<nlohmann::json> HostTree::ofStep(const HostRun& run, const std::string& name) {
    return after(echoedStep(run, name), "== ");
}

nlohmann::json HostTree::expectedOfStep(const HostRun& run, const std::string& name) {
    auto tree = ofStep(run, name);
    if (!tree) {
        // Records a non-fatal failure with the whole output and returns an empty object, so the
        // test goes on and queries on it find no views.
        ADD_FAILURE() << "no tree in step " << name << "\n" << run.output;
        return nlohmann::json::object();
    }
    return std::move(*tree);
}

std::vector<HostView> HostTree::views(const nlohmann::json& tree) {
    std::vector<HostView> all;
    // The predicate never accepts, so every view is collected, in depth-first order and window by
    // window.
    findView(tree, [&](const HostView& view) {
        all.push_back(view);
        return false;
    });
    return all;
}

std::optional<HostView> HostTree::find(const nlohmann::json& tree, const std::string& id) {
    return findView(tree, [&](const HostView& view) { return view.id == id; });
}

std::optional<HostView> HostTree::findClass(const nlohmann::json& tree,
                                            const std::string& className) {
    return findView(tree, [&](const HostView& view) { return view.className == className; });
}

std::optional<HostView> HostTree::findText(const nlohmann::json& tree, const std::string& text) {
    // view.text is optional, and a view without text never equals the string.
    return findView(tree, [&](const HostView& view) { return view.text == text; });
}

std::optional<HostView> HostTree::window(const nlohmann::json& tree, CGFloat level) {
    return findView(tree, [&](const HostView& view) { return view.level == level; });
}

CGRect HostTree::screen(const nlohmann::json& tree) {
    const auto windows = tree.find("windows");
    // The screen is taken to be the frame of the last window; a tree with no windows gives
    // CGRectZero.
    return windows == tree.end() || windows->empty() ? CGRectZero
                                                     : rectOf(windows->back().at("frame"));
}

std::vector<std::string> HostTree::castReceivers(const nlohmann::json& tree) {
    // Gives an empty list when the key is missing.
    return tree.value("castReceivers", std::vector<std::string>{});
}

std::optional<CGRect> HostTree::firstVisible(const nlohmann::json& tree, const std::string& id,
                                             CGFloat top, CGFloat bottom) {
    // Only a view lying wholly between top and bottom counts, and a partly clipped one is passed
    // over. Example: with top 0 and bottom 800, a view at y 780 with height 40 ends at 820 and is
    // skipped, and the search goes on.
    const auto found = findView(tree, [&](const HostView& view) {
        return view.id == id && view.onScreen.origin.y >= top &&
               CGRectGetMaxY(view.onScreen) <= bottom;
    });
    return found ? std::optional<CGRect>(found->onScreen) : std::nullopt;
}

}  // namespace lumora::test
