#pragma once

#include <vector>

#include "sim/HostSession.h"

namespace lumora::sim {

// Every command of the host, in the order `help` lists them. A new command is one more entry.
const std::vector<HostCommand>& hostCommands();

}  // namespace lumora::sim
