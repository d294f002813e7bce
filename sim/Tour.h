#pragma once

#include <string>
#include <vector>

namespace lumora::sim {

// The built-in script of --tour: it visits each screen the app has and saves a screenshot of it.
// A new screen adds its steps here.
const std::vector<std::string>& tourScript();

}  // namespace lumora::sim
