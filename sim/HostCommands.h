#pragma once

#include <vector>

#include "sim/HostSession.h"

namespace lumora::sim {

// `idle` gives up after this many seconds of a busy app.
inline constexpr double kIdleLimit = 30;
// The longest `wait`: the script, the terminal and the page share one queue of commands.
inline constexpr double kWaitLimit = 3600;

// Every command of the host, in the order the viewer page lists them (its /commands). A new
// command is one more entry.
const std::vector<HostCommand>& hostCommands();

// Plays the social network's side of social sign-ins from launch on: a sign-in waits until
// `social` decides how it ends.
void installHostSocialNetwork();

}  // namespace lumora::sim
