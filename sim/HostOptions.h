#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/foundation/DeviceProfile.h"

namespace lumora::sim {

// What the command line asks of the host.
struct HostOptions {
    std::string deviceName = "phone";
    DeviceProfile device = DeviceProfile::phone();
    bool landscape = false;
    // Empty: a fresh data folder for this run, removed at exit (a new installation).
    std::filesystem::path dataFolder;
    std::optional<std::filesystem::path> script;
    bool tour = false;
    std::optional<std::string> signedInEmail;
    // Where screenshots with a relative name go (the current folder by default).
    std::filesystem::path screenshotsFolder = ".";
    bool screenshotsFolderGiven = false;
    bool quitWhenDone = false;
    // --clock fast: waits for the app's timers take no time (requests still take theirs).
    bool fastClock = false;
    // --serve: the viewer page's port on 127.0.0.1 (0: any free port).
    std::optional<int> servePort;
    // The network is off from the start, so the launch meets none.
    bool offline = false;
    // The devserver's app parameters ask for at least this build.
    std::optional<long> minimumBuild;
    // The devserver's app parameters say the device is outside the broadcast area.
    bool geoblocked = false;
    // The app is started for a notification the person opened, or for a web link.
    std::optional<nlohmann::json> launchPush;
    std::optional<std::string> launchURL;

    // What the system hands the app at launch for --launch-push and --launch-url.
    nlohmann::json launchOptions() const;

    // The options, or the reason they can't be used.
    static std::variant<HostOptions, std::string> parse(int argc, char** argv);
    static const char* usage();
};

// The simulated devices by name, or nothing for an unknown name.
std::optional<DeviceProfile> deviceNamed(const std::string& name);

}  // namespace lumora::sim
