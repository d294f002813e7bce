/*
 * Starts Chromium headless with a DevTools pipe and turns each public method into one or more
 * command and answer round trips. _send writes a NUL-ended JSON command with a fresh id on the
 * command pipe, then _readMessage pulls NUL-ended messages from the answer pipe until one carries
 * that id, noting any load event on its tab along the way. Tabs are indexes into tabs_, each
 * attached with a flattened session whose id routes later calls. A closed tab keeps its slot with
 * an empty session, so the numbers of later tabs stay valid.
 */
#include "tests/sim/HeadlessBrowser.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/foundation/Base64.h"

namespace lumora::test {

namespace {

using Clock = std::chrono::steady_clock;
// The limit on each command's answer and on each page load, counted from when the wait starts.
constexpr std::chrono::seconds kAnswerLimit{30};

}  // namespace

// Nothing only when neither name is found on the PATH; a browser that is found but fails to start
// makes the constructor throw instead.
std::unique_ptr<HeadlessBrowser> HeadlessBrowser::start(const std::filesystem::path& profileFolder,
                                                        int width, int height) {
    const auto program = findProgram({"chromium", "chromium-browser"});
    if (!program) {
        return nullptr;
    }
    return std::make_unique<HeadlessBrowser>(*program, profileFolder, width, height);
}

// extraPipes gives the browser the pipes on descriptors 3 and 4, which --remote-debugging-pipe
// reads commands from and writes answers to. The process is running before the body sends its
// first command.
HeadlessBrowser::HeadlessBrowser(const std::filesystem::path& program,
                                 const std::filesystem::path& profile, int width, int height)
    : process_(
          {program.string(), "--headless", "--remote-debugging-pipe",
           // Tests run as root in containers, where Chromium's sandbox can't start.
           "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
           "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
           "--hide-scrollbars", "--mute-audio", "--user-data-dir=" + profile.string(),
           "--window-size=" + std::to_string(width) + "," + std::to_string(height), "about:blank"},
          {.extraPipes = true}),
      width_(width),
      height_(height) {
    // Browser-level commands carry no session. The page target that Chromium opens for about:blank
    // is reused as tab 0, and a new tab is created only when no target is a page.
    const auto targets = _send("Target.getTargets", nlohmann::json::object(), std::nullopt);
    for (const auto& target : targets.value("targetInfos", nlohmann::json::array())) {
        if (target.value("type", "") == "page") {
            _attach(target.value("targetId", ""));
            return;
        }
    }
    openTab();
}

int HeadlessBrowser::openTab() {
    return _attach(
        _send("Target.createTarget", {{"url", "about:blank"}}, std::nullopt).value("targetId", ""));
}

void HeadlessBrowser::closeTab(int tab) {
    _send("Target.closeTarget", {{"targetId", _tab(tab).targetId}}, std::nullopt);
    _tab(tab).session.clear();
}

int HeadlessBrowser::_attach(const std::string& targetId) {
    const auto session =
        _send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, std::nullopt)
            .value("sessionId", "");
    tabs_.push_back({targetId, session});
    // A tab's number is its index, and tabs are only ever appended, so a number never changes.
    const int tab = static_cast<int>(tabs_.size()) - 1;
    // Page.enable is what makes the browser send the Page.loadEventFired events that open() waits
    // for. The metrics override fixes the viewport at the size given at start-up.
    call("Page.enable", nlohmann::json::object(), tab);
    call("Emulation.setDeviceMetricsOverride",
         {{"width", width_}, {"height", height_}, {"deviceScaleFactor", 1}, {"mobile", false}},
         tab);
    return tab;
}

HeadlessBrowser::Tab& HeadlessBrowser::_tab(int tab) {
    // A closed tab still has its slot but an empty session, so it is refused here just like an
    // index out of range.
    if (tab < 0 || tab >= static_cast<int>(tabs_.size()) || tabs_[tab].session.empty()) {
        throw std::runtime_error("no tab " + std::to_string(tab) + " is open");
    }
    return tabs_[tab];
}

nlohmann::json HeadlessBrowser::call(const std::string& method, nlohmann::json params, int tab) {
    return _send(method, std::move(params), _tab(tab).session);
}

nlohmann::json HeadlessBrowser::_send(const std::string& method, nlohmann::json params,
                                      const std::optional<std::string>& session) {
    // Ids start at 1, and value("id", 0) gives 0 for events, which carry no id, so an event is
    // never taken for the answer.
    const int id = nextId_++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (session) {
        message["sessionId"] = *session;
    }
    std::string text = message.dump();
    text.push_back('\0');
    // Partial writes are repeated until every byte, the closing NUL included, has gone.
    for (std::size_t written = 0; written < text.size();) {
        const auto count =
            write(process_.commandPipe(), text.data() + written, text.size() - written);
        if (count <= 0) {
            throw std::runtime_error("the browser stopped taking commands: " + process_.output());
        }
        written += static_cast<std::size_t>(count);
    }
    // A single deadline covers the whole wait, so events that arrive first do not extend it.
    const auto deadline = Clock::now() + kAnswerLimit;
    for (;;) {
        const auto answer = _readMessage(deadline);
        // Answers to other ids and events are dropped here; any load event among them has already
        // been recorded by _readMessage.
        if (answer.value("id", 0) != id) {
            continue;
        }
        if (answer.contains("error")) {
            throw std::runtime_error(method + ": " + answer["error"].dump());
        }
        return answer.value("result", nlohmann::json::object());
    }
}

nlohmann::json HeadlessBrowser::_readMessage(Clock::time_point deadline) {
    for (;;) {
        // Messages already buffered are handed out before any read, so a single read that brought
        // several messages serves several calls.
        if (const auto end = buffer_.find('\0'); end != std::string::npos) {
            const auto message = nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
            buffer_.erase(0, end + 1);
            // Unparsable text becomes an empty object instead of an exception; _send then finds no
            // id in it and keeps waiting.
            if (!message.is_object()) {
                return nlohmann::json::object();
            }
            if (message.value("method", "") == "Page.loadEventFired") {
                for (auto& tab : tabs_) {
                    // Only the tab whose session sent the event is marked, and no flag is ever
                    // cleared here; open() resets its tab's flag before navigating.
                    tab.loaded = tab.loaded || tab.session == message.value("sessionId", "");
                }
            }
            return message;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("the browser did not answer in time");
        }
        pollfd ready{process_.answerPipe(), POLLIN, 0};
        // A poll that times out or is interrupted loops back to the deadline check, which throws
        // once no time is left.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[65536];
        const auto count = read(process_.answerPipe(), chunk, sizeof chunk);
        // A read of zero means the browser closed its end of the pipe, so no answer can come.
        if (count <= 0) {
            throw std::runtime_error("the browser closed its pipe");
        }
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
}

void HeadlessBrowser::open(const std::string& url, int tab) {
    // The flag is cleared before navigating, so a load recorded for an earlier page cannot end
    // this wait.
    _tab(tab).loaded = false;
    const auto navigated = call("Page.navigate", {{"url", url}}, tab);
    if (navigated.contains("errorText")) {
        throw std::runtime_error("cannot open " + url + ": " + navigated["errorText"].dump());
    }
    const auto deadline = Clock::now() + kAnswerLimit;
    // Load events may already have been read inside call's own wait for its answer, which is why
    // the loop checks the tab's flag rather than looking for a particular message.
    while (!_tab(tab).loaded) {
        _readMessage(deadline);
    }
}

nlohmann::json HeadlessBrowser::evaluate(const std::string& expression, int tab) {
    const auto result =
        call("Runtime.evaluate",
             {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, tab);
    if (result.contains("exceptionDetails")) {
        throw std::runtime_error(expression + ": " + result["exceptionDetails"].dump());
    }
    // When the result holds no value, for example an expression giving undefined, the answer is
    // null JSON.
    return result.value("/result/value"_json_pointer, nlohmann::json());
}

bool HeadlessBrowser::waitFor(const std::string& expression, std::chrono::milliseconds timeout,
                              int tab) {
    // The page itself polls, so the wait ends as soon as the expression holds.
    const std::string waiting =
        "new Promise((resolve) => { const until = Date.now() + " + std::to_string(timeout.count()) +
        "; const check = () => { if (" + expression +
        ") { resolve(true); } else if (Date.now() > until) { resolve(false); }"
        " else { setTimeout(check, 25); } }; check(); })";
    // The promise only ever resolves to true or false, and an exception in the expression throws
    // from evaluate instead.
    return evaluate(waiting, tab) == true;
}

void HeadlessBrowser::click(double x, double y, int tab) {
    // A move, a press and a release at the same point. Only the press and the release name the
    // left button, with buttons 1 while it is held and 0 after it is let go.
    for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
        nlohmann::json event = {{"type", type}, {"x", x}, {"y", y}};
        if (std::string(type) != "mouseMoved") {
            event["button"] = "left";
            event["buttons"] = std::string(type) == "mousePressed" ? 1 : 0;
            event["clickCount"] = 1;
        }
        call("Input.dispatchMouseEvent", event, tab);
    }
}

std::string HeadlessBrowser::screenshot(int tab) {
    const auto shot = call("Page.captureScreenshot", {{"format", "png"}}, tab);
    // Missing data or a failed decode gives an empty string.
    return Base64::decode(shot.value("data", "")).value_or("");
}

}  // namespace lumora::test
