#pragma once

#include <string>

// A receiver on the network as discovery reports it.
struct CastDevice {
    std::string deviceID;
    std::string friendlyName;

    bool operator==(const CastDevice&) const = default;
};
