#pragma once

#include <vector>

#include "sim/HostSession.h"

namespace lumora::sim {

// `idle` gives up after this many seconds of a busy app.
inline constexpr double kIdleLimit = 30;
// The longest `wait`: the script, the terminal and the page share one queue of commands.
inline constexpr double kWaitLimit = 3600;

// Every command of the host, in the order `help` lists them. A new command is one more entry.
const std::vector<HostCommand>& hostCommands();

}  // namespace lumora::sim
