#pragma once

#include <map>
#include <string>

// What a banner asks the ad server for beyond its unit and size.
struct AdRequest {
    // Key-value pairs the server chooses its ad by.
    std::map<std::string, std::string> customTargeting;
};
