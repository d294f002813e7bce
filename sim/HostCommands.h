#pragma once

#include <vector>

#include "sim/HostSession.h"

namespace lumora::sim {

// Every command of the host, in the order `help` lists them. A new command is one more entry.
const std::vector<HostCommand>& hostCommands();

// Plays the social network's side of social sign-ins from launch on: a sign-in waits until
// `social` decides how it ends.
void installHostSocialNetwork();

}  // namespace lumora::sim
