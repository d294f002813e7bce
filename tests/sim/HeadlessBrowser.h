#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim/ChildProcess.h"

namespace lumora::test {

// Debian's Chromium without a window, driven over the DevTools protocol on a pair of pipes
// (--remote-debugging-pipe: JSON messages ended by a NUL byte). One tab is open from the start;
// the calls that take a tab act on the first when none is named.
class HeadlessBrowser {
  public:
    // Nothing when no Chromium is installed. Throws std::runtime_error when it won't start.
    static std::unique_ptr<HeadlessBrowser> start(const std::filesystem::path& profileFolder,
                                                  int width = 1280, int height = 960);
    HeadlessBrowser(const std::filesystem::path& program, const std::filesystem::path& profile,
                    int width, int height);

    // Opens another tab, blank, and answers its number.
    int openTab();
    // Closes `tab` as a person closing it would: its page and its connections end.
    void closeTab(int tab);

    // Sends a command to the tab's page and answers its result; throws std::runtime_error with
    // the browser's error or when no answer comes in time.
    nlohmann::json call(const std::string& method, nlohmann::json params = nlohmann::json::object(),
                        int tab = 0);
    // Loads `url` and waits for its load event.
    void open(const std::string& url, int tab = 0);
    // The value of a JavaScript expression (promises awaited).
    nlohmann::json evaluate(const std::string& expression, int tab = 0);
    // Polls `expression` until it is true, at most `timeout`.
    bool waitFor(const std::string& expression, std::chrono::milliseconds timeout, int tab = 0);
    // A left click at a point of the page's viewport, in CSS pixels.
    void click(double x, double y, int tab = 0);
    // A PNG of the page as shown.
    std::string screenshot(int tab = 0);

  private:
    struct Tab {
        std::string targetId;
        std::string session;
        bool loaded = false;
    };

    int _attach(const std::string& targetId);
    nlohmann::json _send(const std::string& method, nlohmann::json params,
                         const std::optional<std::string>& session);
    // The next message; a page's load event is noted on its tab.
    nlohmann::json _readMessage(std::chrono::steady_clock::time_point deadline);
    Tab& _tab(int tab);

    ChildProcess process_;
    const int width_;
    const int height_;
    std::string buffer_;
    int nextId_ = 1;
    std::vector<Tab> tabs_;
};

}  // namespace lumora::test
