#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/RunAheadClock.h"
#include "services/devserver/DevServer.h"
#include "sim/HostOptions.h"

namespace lumora::sim {

// What the host's commands work with: the device's options, the embedded devserver and where
// screenshots go. Main run loop only.
struct HostSession {
    const HostOptions& options;
    lumora::devserver::DevServer& devServer;
    // The host's clock under --clock fast; none at the wall's pace.
    RunAheadClock* fastClock = nullptr;

    // Lets the clock run ahead to `limit` under --clock fast.
    void runAheadUntil(double limit) const;
    void stopRunningAhead() const;
    // A screenshot file: a relative name goes into the screenshots folder.
    std::filesystem::path screenshotPath(const std::string& name) const;
};

// A command's end: no value when it went well, else the one-line reason it failed.
using CommandDone = std::function<void(std::optional<std::string> error)>;

// One command of the host: its name, how it is written, and what it does with the rest of the
// line. It calls `done` once, at once or later (a command that lets time pass).
struct HostCommand {
    const char* name;
    const char* usage;
    std::function<void(HostSession& session, const std::string& argument, CommandDone done)> run;
};

}  // namespace lumora::sim
