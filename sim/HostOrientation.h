#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/UIInterfaceOrientation.h"

namespace lumora::sim {

// The device turned by hand, as far as the screen on top allows: a quarter turn when it takes
// the other shape, else the other orientation of its own shape (landscape left and right). The
// orientation reached, or why the interface can't turn.
std::variant<UIInterfaceOrientation, std::string> rotateDevice();

// Why the screen on top keeps the interface out of landscape, if it does.
std::optional<std::string> landscapeRefusal();

}  // namespace lumora::sim
