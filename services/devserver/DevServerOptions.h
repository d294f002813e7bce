#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumora::devserver {

struct DevServerOptions {
    // 0 picks a free port.
    int port = 0;
    // Empty: the sample data of the source tree.
    std::filesystem::path fixturesDirectory{};
    // Adds the sample users of the fixtures' "users.json" as registered accounts (each costs a
    // password hash at start); with a data folder, only while its store holds nothing.
    bool sampleUsers = false;
    // Where the server keeps accounts, sessions, password-reset mails and watch history across
    // runs (a SQLite file, written as they change). Empty: in memory, gone when it stops.
    std::filesystem::path dataFolder{};
    // Replaces the sample app parameters' minimum build on every platform (an app older than it
    // must be updated).
    std::optional<long> minimumBuildNumber{};
    // Where the run's certificate (its trust anchor) is written. Empty: a private temporary
    // folder, removed when the server stops.
    std::filesystem::path certificatePath{};
    // The server's "now", for the live guide and the watch records' dates. Empty: the system
    // clock. Called on the server's worker threads.
    std::function<std::chrono::system_clock::time_point()> now{};
    // The user whose watch history a "userToken" header reaches, or no value to refuse the
    // request. Empty: the token itself names the user. Called on the server's worker threads.
    std::function<std::optional<std::string>(const std::string& userToken)> userForToken{};
    // Threads that serve connections. Each open connection holds one while it lasts, so this
    // bounds how many clients are served at once; the others wait their turn.
    std::size_t workerThreads = 64;
    // How long an idle connection is kept open for its next request (whole seconds).
    std::chrono::seconds keepAlive{1};
    // The time a client has to send a whole request's headers (on a new connection, the TLS
    // handshake included); a client that sends them slower is cut off.
    std::chrono::milliseconds headerDeadline{5000};
};

}  // namespace lumora::devserver
