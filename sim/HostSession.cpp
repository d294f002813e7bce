#include "sim/HostSession.h"

namespace lumora::sim {

std::filesystem::path HostSession::screenshotPath(const std::string& name) const {
    const std::filesystem::path path = name;
    return path.is_absolute() ? path : options.screenshotsFolder / path;
}

}  // namespace lumora::sim
