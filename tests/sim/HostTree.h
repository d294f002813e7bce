#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/CGGeometry.h"

namespace lumora::test {

// The view trees a host run printed with `tree --json`.
class HostTree {
  public:
    // The first tree printed after `mark` in `output`; none when there is none.
    static std::optional<nlohmann::json> after(const std::string& output, const std::string& mark);
    // The first view (depth first) with accessibility identifier `id`; none when there is none.
    static const nlohmann::json* view(const nlohmann::json& tree, const std::string& id);
    // The frame in its superview of the first view with accessibility identifier `id`.
    static std::optional<CGRect> frameOf(const nlohmann::json& tree, const std::string& id);
    // The screen rectangle of the first view with `id` that lies whole between `top` and
    // `bottom` (frames add up from the window down; the lists are unscrolled).
    static std::optional<CGRect> firstVisible(const nlohmann::json& tree, const std::string& id,
                                              CGFloat top, CGFloat bottom);
};

}  // namespace lumora::test
