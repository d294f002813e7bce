#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/sim/ChildProcess.h"

namespace lumora::test {

// Debian's Chromium without a window, driven over the DevTools protocol on a pair of pipes
// (--remote-debugging-pipe: JSON messages ended by a NUL byte), with one page open.
class HeadlessBrowser {
  public:
    // Nothing when no Chromium is installed. Throws std::runtime_error when it won't start.
    static std::unique_ptr<HeadlessBrowser> start(const std::filesystem::path& profileFolder,
                                                  int width = 1280, int height = 960);
    HeadlessBrowser(const std::filesystem::path& program, const std::filesystem::path& profile,
                    int width, int height);

    // Sends a command to the page and answers its result; throws std::runtime_error with the
    // browser's error or when no answer comes in time.
    nlohmann::json call(const std::string& method,
                        nlohmann::json params = nlohmann::json::object());
    // Loads `url` and waits for its load event.
    void open(const std::string& url);
    // The value of a JavaScript expression (promises awaited).
    nlohmann::json evaluate(const std::string& expression);
    // Polls `expression` until it is true, at most `timeout`.
    bool waitFor(const std::string& expression, std::chrono::milliseconds timeout);
    // A left click at a point of the page's viewport, in CSS pixels.
    void click(double x, double y);
    // A PNG of the page as shown.
    std::string screenshot();

  private:
    nlohmann::json _send(const std::string& method, nlohmann::json params,
                         const std::optional<std::string>& session);
    nlohmann::json _readMessage(std::chrono::steady_clock::time_point deadline);

    ChildProcess process_;
    std::string buffer_;
    int nextId_ = 1;
    std::string session_;
    bool loaded_ = false;
};

}  // namespace lumora::test
