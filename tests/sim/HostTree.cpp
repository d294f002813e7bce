#include "tests/sim/HostTree.h"

#include <functional>
#include <sstream>

namespace lumora::test {

namespace {

CGRect rectOf(const nlohmann::json& frame) {
    return CGRectMake(frame.at(0).get<CGFloat>(), frame.at(1).get<CGFloat>(),
                      frame.at(2).get<CGFloat>(), frame.at(3).get<CGFloat>());
}

// Visits every view of every window, depth first, with its origin on the screen, until `visit`
// answers true; answers that view's screen rectangle.
std::optional<CGRect> findOnScreen(
    const nlohmann::json& tree,
    const std::function<bool(const nlohmann::json& view, const CGRect& onScreen)>& visit) {
    std::function<std::optional<CGRect>(const nlohmann::json&, CGPoint)> walk =
        [&](const nlohmann::json& view, CGPoint origin) -> std::optional<CGRect> {
        CGRect rect = rectOf(view.at("frame"));
        rect.origin.x += origin.x;
        rect.origin.y += origin.y;
        if (visit(view, rect)) {
            return rect;
        }
        for (const auto& subview : view.at("subviews")) {
            if (const auto found = walk(subview, rect.origin)) {
                return found;
            }
        }
        return std::nullopt;
    };
    for (const auto& window : tree.at("windows")) {
        if (const auto found = walk(window, CGPointZero)) {
            return found;
        }
    }
    return std::nullopt;
}

bool hasId(const nlohmann::json& view, const std::string& id) {
    return view.value("id", "") == id;
}

}  // namespace

std::optional<nlohmann::json> HostTree::after(const std::string& output, const std::string& mark) {
    const auto start = output.find(mark);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream lines(output.substr(start));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("{\"windows\":")) {
            auto tree = nlohmann::json::parse(line, nullptr, false);
            if (tree.is_discarded()) {
                return std::nullopt;
            }
            return tree;
        }
    }
    return std::nullopt;
}

const nlohmann::json* HostTree::view(const nlohmann::json& tree, const std::string& id) {
    const nlohmann::json* found = nullptr;
    findOnScreen(tree, [&](const nlohmann::json& view, const CGRect&) {
        if (hasId(view, id)) {
            found = &view;
        }
        return found != nullptr;
    });
    return found;
}

std::optional<CGRect> HostTree::frameOf(const nlohmann::json& tree, const std::string& id) {
    if (const auto* found = view(tree, id)) {
        return rectOf(found->at("frame"));
    }
    return std::nullopt;
}

std::optional<CGRect> HostTree::firstVisible(const nlohmann::json& tree, const std::string& id,
                                             CGFloat top, CGFloat bottom) {
    return findOnScreen(tree, [&](const nlohmann::json& view, const CGRect& onScreen) {
        return hasId(view, id) && onScreen.origin.y >= top && CGRectGetMaxY(onScreen) <= bottom;
    });
}

}  // namespace lumora::test
