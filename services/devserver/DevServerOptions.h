#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct DevServerOptions {
    // 0 picks a free port.
    int port = 0;
    // Empty: the sample data of the source tree.
    std::filesystem::path fixturesDirectory{};
    // Where the run's certificate (its trust anchor) is written. Empty: a private temporary
    // folder, removed when the server stops.
    std::filesystem::path certificatePath{};
    // The server's "now", for the live guide and the watch records' dates. Empty: the system
    // clock. Called on the server's worker threads.
    std::function<std::chrono::system_clock::time_point()> now{};
    // The user whose watch history a "userToken" header reaches, or no value to refuse the
    // request. Empty: the token itself names the user. Called on the server's worker threads.
    std::function<std::optional<std::string>(const std::string& userToken)> userForToken{};
};
