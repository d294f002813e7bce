#pragma once

#include <optional>
#include <string>

// The app's build and version numbers, and the texts that describe the device to the content
// service and to analytics. Every call reads the bundle and the device afresh.
class QVVersionHelper {
  public:
    // The leading integer of the bundle's build number; 0 when it has none.
    static long currentBuildNumber();
    // The bundle's short version text ("1.0.0"); no value when the bundle has none.
    static std::optional<std::string> currentVersionNumber();
    // YES when this build is older than the integer value of `buildNumber`; an absent number
    // never makes the build out of date.
    static bool isBuildOutOfDateComparedToBuildNumber(std::optional<double> buildNumber);
    // "ipad" on a pad, else "iphone".
    static std::string platformIdentifier();
    // "Apple " and the device's model name.
    static std::string deviceIdentifier();
    // "iOS " and the running system's major, minor and patch numbers, the patch always written.
    static std::string operatingSystemVersion();
};
