/*
 * Implements the host's commands that drive the simulated app: finding and tapping views, typing,
 * dragging, waiting on the clock, sending pushes and sign-in outcomes, and printing the window
 * tree and devserver records. hostCommands builds the table once, pairing each name and usage line
 * with a handler. Every handler takes the session, the argument text and a CommandDone it calls
 * with nullopt on success or with an error line. Handlers whose work ends later (push, signout,
 * waits, drags) call done from a response or run-loop callback. HostSocialNetwork is the state
 * shared between the identity service's sign-in step and the `social` command.
 */
#include "sim/HostCommands.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/Keyboard.h"
#include "platform/ui/testing/TimeDriver.h"
#include "platform/ui/testing/ViewFinder.h"
#include "platform/ui/testing/ViewVisibility.h"
#include "platform/ui/testing/WindowStackDescription.h"
#include "services/devserver/Fixtures.h"
#include "services/devserver/JsonBody.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "sim/CommandText.h"
#include "sim/HostCast.h"
#include "sim/HostOrientation.h"
#include "sim/HostOutput.h"
#include "sim/HostRecords.h"

namespace lumora::sim {

namespace {

// Points and moves beyond this are no place on any screen.
constexpr double kPointLimit = 100000;
// Characters `type` lets one text input hold.
constexpr std::size_t kTypedLimit = 10000;
// A social network's error codes.
constexpr long kErrorCodeLeast = std::numeric_limits<int>::min();
// Codes are held to the int range: `social fail 2147483648` is refused.
constexpr long kErrorCodeMost = std::numeric_limits<int>::max();

// UTF-8 characters, not bytes.
std::size_t characterCount(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes,
    // counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// Splits on whitespace; runs of blanks give no empty words, and blank text gives none.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;) {
        found.push_back(word);
    }
    return found;
}

// "#id" finds by accessibility identifier, anything else by the text shown.
std::shared_ptr<UIView> findView(const std::string& target) {
    const ViewFinder finder;
    // A lone "#" is looked up as text, not as an empty identifier.
    if (target.size() > 1 && target.front() == '#') {
        return finder.viewWithAccessibilityIdentifier(target.substr(1));
    }
    return finder.viewWithText(target);
}

// The row of the picker's first wheel whose title is `target`, else the row numbered `target`.
std::optional<long> pickerRow(const UIPickerView& picker, const std::string& target) {
    // Titles are tried first, so a row titled "3" wins over row number 3.
    const long rows = picker.numberOfRowsInComponent(0);
    for (long row = 0; row < rows; ++row) {
        if (picker.titleForRow(row, 0) == target) {
            return row;
        }
    }
    long row = -1;
    // The number must use all of the text and name a row in 0..rows-1: "2x", "+2" and "-1" are
    // refused.
    const auto [end, error] = std::from_chars(target.data(), target.data() + target.size(), row);
    if (error != std::errc() || end != target.data() + target.size() || row < 0 || row >= rows) {
        return std::nullopt;
    }
    return row;
}

void sendPush(HostSession& session, const std::string& argument, CommandDone done) {
    // Depth is checked before the type, so an over-deep body gets the depth message even when it
    // is not an object.
    const auto [payload, tooDeep] = lumora::devserver::JsonBody::parse(argument);
    if (tooDeep) {
        done("push: " + lumora::devserver::JsonBody::tooDeepMessage());
        return;
    }
    if (!payload.is_object()) {
        done("push needs a JSON object");
        return;
    }
    // Posted to the devserver's push gateway on loopback; only 202 counts as delivered, any other
    // status is reported with its body quoted.
    const auto url =
        NSURL::URLWithString(fmt::format("https://127.0.0.1:{}{}", session.devServer.port(),
                                         lumora::devserver::PushGateway::kSendPath));
    HTTPRequest request(*url, "POST");
    request.headers.setValue("application/json", "Content-Type");
    request.HTTPBody = payload.dump();
    HTTPClient::shared()
        .send(request)
        .then([done](const HTTPResponse& response) {
            if (response.statusCode == 202) {
                done(std::nullopt);
            } else {
                done(fmt::format("the push service answered {}: {}", response.statusCode,
                                 CommandText::quoted(response.body)));
            }
        })
        .catchError([done](const NSError& error) {
            // Reached when no response came at all, as opposed to an unwelcome status above.
            done("the push service did not answer: " + error.localizedDescription());
        });
}

// The social network's side of a social sign-in, played by the host: `social` says how the next
// one ends, and ends one already waiting at once.
struct HostSocialNetwork {
    // An outcome `social` decided before any sign-in asked; the next sign-in takes it.
    std::optional<SocialProviderOutcome> next;
    // The finish callback of a sign-in still waiting; only one is held, so a second sign-in
    // replaces the first's callback.
    std::function<void(SocialProviderOutcome)> waiting;

    // The provider step is installed once, on the first call; its lambda captures nothing and
    // reaches the network through shared() again when a sign-in runs.
    static HostSocialNetwork& shared() {
        static HostSocialNetwork network;
        static const bool installed = [] {
            IdentityService::setSocialProviderStep(
                [](const std::string&, const nlohmann::json&,
                   const std::shared_ptr<UIViewController>&,
                   std::function<void(SocialProviderOutcome)> finish) {
                    auto& self = HostSocialNetwork::shared();
                    self.waiting = std::move(finish);
                    self.finishIfDecided();
                });
            return true;
        }();
        (void)installed;
        return network;
    }

    // A new decision replaces an unused earlier one, and ends a waiting sign-in at once.
    void decide(SocialProviderOutcome outcome) {
        next = std::move(outcome);
        finishIfDecided();
    }

    // Both an outcome and a waiting sign-in are needed, whichever came second triggers the finish.
    void finishIfDecided() {
        if (!next || !waiting) {
            return;
        }
        // Posted rather than called, so the sign-in's callback runs later on the main run loop,
        // not inside the command handler or the identity service's step.
        RunLoop::main().post([finish = std::move(waiting), outcome = *next] { finish(outcome); });
        // Cleared explicitly because a moved-from std::function is left in an unspecified state;
        // clearing both makes each decision end one sign-in.
        waiting = nullptr;
        next.reset();
    }
};

// The social identity `account` names: a sample user of the devserver (signed in to that account
// when the user has a social identity linked, else one to link), or a new identity with that
// e-mail address (an account to complete).
nlohmann::json sampleSocialIdentity(const std::string& account) {
    // Anything that doesn't parse to an array, an unread file included, is treated as no users.
    const auto users = JsonText::parse(
        AtomicFile::read(lumora::devserver::Fixtures::defaultDirectory() / "users.json")
            .value_or(""));
    for (const auto& user : users.is_array() ? users : nlohmann::json::array()) {
        const auto profile = user.value("profile", nlohmann::json::object());
        // Matched by exact e-mail address in the user's profile.
        if (profile.value("email", std::string()) != account) {
            continue;
        }
        auto identity = profile;
        // The user's linked social UID when there is one, else "fb-" followed by the account.
        identity["providerUID"] = user.value("/social/providerUID"_json_pointer, "fb-" + account);
        return identity;
    }
    // An unknown account gets an identity holding only the made-up UID and the address.
    return {{"providerUID", "fb-" + account}, {"email", account}};
}

void decideSocialSignIn(HostSession&, const std::string& argument, CommandDone done) {
    const auto parts = words(argument);
    auto& network = HostSocialNetwork::shared();
    // Checked in order: "cancel"; "fail" with an int-range code, e.g. `social fail 190`; any other
    // single word as an account. "fail" alone or with a non-number falls to the usage error.
    if (parts.size() == 1 && parts[0] == "cancel") {
        network.decide(SocialProviderOutcome::cancelled());
    } else if (const auto code =
                   parts.size() == 2 && parts[0] == "fail"
                       ? CommandText::integer(parts[1], kErrorCodeLeast, kErrorCodeMost)
                       : std::nullopt) {
        network.decide(SocialProviderOutcome::failed(*code));
    } else if (parts.size() == 1 && parts[0] != "fail") {
        network.decide(SocialProviderOutcome::granted(sampleSocialIdentity(parts[0])));
    } else {
        done("social needs ACCOUNT, cancel or fail CODE");
        return;
    }
    done(std::nullopt);
}

// The account manager's log-out, as the settings screen does it; the app goes back to the
// sign-in flow when the session ends.
void signOut(HostSession&, const std::string&, CommandDone done) {
    QVAccountDataManager::logOut()
        .then([done](const std::shared_ptr<IdentityResponse>&) { done(std::nullopt); })
        .catchError([done](const NSError& error) {
            done("the log-out failed: " + error.localizedDescription());
        });
}

// What the devserver's identity service holds of an account, as one line of JSON.
void printAccount(HostSession& session, const std::string& argument, CommandDone done) {
    if (argument.empty()) {
        done("account needs an e-mail address");
        return;
    }
    // The whole argument is the address; the devserver's record is printed as it dumps.
    HostOutput::print(fmt::format("account {}: {}\n", argument,
                                  session.devServer.identity().accountRecord(argument).dump()));
    done(std::nullopt);
}

// What the devserver recorded, one JSON line a record; with TEXT only the lines holding it.
void printServerRecords(HostSession& session, const std::string& argument, CommandDone done) {
    // KIND is the text before the first space and TEXT all after it; with no space TEXT is empty,
    // which every line contains, so all records print.
    const auto space = argument.find(' ');
    const auto kind = argument.substr(0, space);
    const auto text = space == std::string::npos ? "" : argument.substr(space + 1);
    const auto records = serverRecords(session.devServer, kind);
    // An unknown KIND gets the usage line listing the kinds.
    if (!records) {
        done(fmt::format("server takes {} and an optional TEXT", kServerRecordKinds));
        return;
    }
    for (const auto& record : *records) {
        // A path a client sent need not be UTF-8: its bytes are replaced, never thrown over.
        const auto line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (line.find(text) != std::string::npos) {
            HostOutput::print(line + "\n");
        }
    }
    done(std::nullopt);
}

// The error text is built by callers even on success but only passed on failure.
void doneNow(const CommandDone& done, bool succeeded, const std::string& error) {
    done(succeeded ? std::nullopt : std::optional<std::string>(error));
}

void doneTyping(const CommandDone& done, TypingOutcome outcome) {
    // Only Taken counts as success; any other outcome passes its reason.
    doneNow(done, outcome == TypingOutcome::Taken, TypingOutcomeReason(outcome));
}

// The drag's moves and its deceleration play out before the next command; a held drag's moves
// only, its finger staying down.
void finishDrag(TapOutcome outcome, DragEnd end, const CommandDone& done) {
    if (outcome != TapOutcome::Delivered) {
        done(fmt::format("the drag was refused: {}", TapOutcomeName(outcome)));
        return;
    }
    // A held drag waits only for its moves, one frame per move plus one; a lifted drag waits out
    // the deceleration instead, and either gets 0.2 s more before done.
    const double moves = (UIScrollView::kDragMoves + 1) * UIScrollView::kFrameInterval;
    RunLoop::main()
        .performAfterDelay(
            (end == DragEnd::Hold ? moves : UIScrollView::kDecelerationDuration) + 0.2,
            [done] { done(std::nullopt); }, "host drag")
        .detach();
}

// A drag's last word: "hold" keeps the finger down (removed from `parts`).
DragEnd dragEnd(std::vector<std::string>& parts) {
    // Only the last word is checked; "hold" anywhere else stays and spoils the word count.
    if (!parts.empty() && parts.back() == "hold") {
        parts.pop_back();
        return DragEnd::Hold;
    }
    return DragEnd::Lift;
}

// `count` numbers (2 or 4): a point, and with 4 a translation after it.
std::optional<std::pair<CGPoint, CGPoint>> pointIn(const std::vector<std::string>& parts,
                                                   std::size_t count) {
    // The count must match exactly. With 4, "10 20 0 -300" gives the point (10, 20) and the move
    // (0, -300); with 2 the move is zero.
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<double> values;
    for (const auto& part : parts) {
        const auto value = CommandText::number(part, -kPointLimit, kPointLimit);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return std::pair{CGPointMake(values[0], values[1]),
                     count == 4 ? CGPointMake(values[2], values[3]) : CGPointZero};
}

void waitSeconds(HostSession& session, const std::string& argument, CommandDone done) {
    // Zero is allowed; negative or above kWaitLimit is refused.
    const auto seconds = CommandText::number(argument, 0, kWaitLimit);
    if (!seconds) {
        done(fmt::format("wait needs a number of seconds, at most {}", kWaitLimit));
        return;
    }
    // The end is on the clock's time, e.g. `wait 2.5` at 100 ends at 102.5; the session runs ahead
    // to it and done is scheduled for that moment on the main run loop.
    const double end = Clock::current().now() + *seconds;
    session.runAheadUntil(end);
    RunLoop::main()
        .schedule(
            end, 0, [done] { done(std::nullopt); }, "host wait")
        .detach();
}

void waitUntilIdle(HostSession& session, const std::string&, CommandDone done) {
    // The app counts as busy while any HTTP task is active; the wait gives up after kIdleLimit
    // seconds.
    session.runAheadUntil(Clock::current().now() + kIdleLimit);
    TimeDriver::whenQuiet([] { return HTTPClient::shared().activeTaskCount() > 0; }, kIdleLimit,
                          [&session, done](bool quiet) {
                              session.stopRunningAhead();
                              done(quiet ? std::nullopt
                                         : std::optional<std::string>(fmt::format(
                                               "the app was still busy after {} s", kIdleLimit)));
                          });
}

void printTree(HostSession&, const std::string& argument, CommandDone done) {
    if (argument == "--json") {
        auto tree = WindowStackDescription::windowsAsJSON();
        // The JSON form carries the cast receivers as an array beside the windows; the text form
        // appends their lines.
        tree["castReceivers"] = castReceiverStates();
        // Text a view shows may be any bytes: bad UTF-8 is replaced, never thrown.
        HostOutput::print(tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                          "\n");
    } else if (argument.empty()) {
        HostOutput::print(WindowStackDescription::describeWindows());
        HostOutput::print(describeCastReceivers());
    } else {
        done("tree takes nothing or --json");
        return;
    }
    done(std::nullopt);
}

void tapTarget(HostSession&, const std::string& argument, CommandDone done) {
    const auto view = findView(argument);
    // The web-link fallback is tried only when no view matched and the target is not "#…", so
    // identifiers never match link text.
    const auto link = view || argument.starts_with('#')
                          ? std::nullopt
                          : ViewFinder().pointOfWebLinkWithText(argument);
    if (!view && !link) {
        done("nothing on screen to tap for " + CommandText::quoted(argument));
        return;
    }
    // A found view wins over a link point.
    const auto outcome = view ? Finger::tapView(*view) : Finger::tapAtPoint(*link);
    doneNow(done, outcome == TapOutcome::Delivered,
            fmt::format("the tap on {} was refused: {}", CommandText::quoted(argument),
                        TapOutcomeName(outcome)));
}

void typeText(HostSession&, const std::string& argument, CommandDone done) {
    // No field a viewer fills holds more; a longer one only costs every frame.
    const auto typed = Keyboard::text();
    // Counts characters already in the focused field plus the new ones, e.g. 9,995 + 6 = 10,001 is
    // refused; with no field text the check is skipped and Keyboard::type reports the outcome.
    if (typed && characterCount(*typed) + characterCount(argument) > kTypedLimit) {
        done(fmt::format("a field takes at most {} characters", kTypedLimit));
        return;
    }
    doneTyping(done, Keyboard::type(argument));
}

void pressKey(HostSession&, const std::string& argument, CommandDone done) {
    if (argument == "return") {
        doneTyping(done, Keyboard::pressReturn());
    } else if (argument == "delete") {
        doneTyping(done, Keyboard::pressDelete());
    } else if (argument == "space") {
        // A space alone can't be typed: the host trims a command's argument.
        doneTyping(done, Keyboard::type(" "));
    } else {
        done("key takes return, delete or space");
    }
}

void pickRow(HostSession&, const std::string& argument, CommandDone done) {
    const auto picker = ViewFinder().viewOfClass<UIPickerView>();
    // Only a picker that is wholly visible counts.
    if (!picker || visibilityOf(*picker) != ViewVisibility::Visible) {
        done("no picker on screen");
        return;
    }
    const auto row = pickerRow(*picker, argument);
    if (!row) {
        done("the picker has no row " + CommandText::quoted(argument));
        return;
    }
    doneNow(done, picker->spinToRow(*row, 0), "the picker would not turn");
}

void dragScrollView(HostSession&, const std::string& argument, CommandDone done) {
    auto parts = words(argument);
    const auto end = dragEnd(parts);
    // Returns nullopt unless exactly three words remain after "hold", which also keeps parts[0]
    // from being read when the words are fewer.
    const auto move = [&parts](std::size_t index) {
        return parts.size() == 3 ? CommandText::number(parts[index], -kPointLimit, kPointLimit)
                                 : std::nullopt;
    };
    const auto dx = move(1);
    const auto dy = move(2);
    if (!dx || !dy || parts[0].size() < 2 || parts[0].front() != '#') {
        done("drag needs #ID DX DY, and hold to keep the finger down");
        return;
    }
    // A view that matches but is no UIScrollView counts as none.
    const auto scrollView = std::dynamic_pointer_cast<UIScrollView>(findView(parts[0]));
    if (!scrollView) {
        done("no scroll view " + CommandText::quoted(parts[0]) + " on screen");
        return;
    }
    finishDrag(Finger::drag(*scrollView, {*dx, *dy}, end), end, done);
}

void releaseDrag(HostSession&, const std::string&, CommandDone done) {
    // false when no drag is held; otherwise the release waits like a lifted drag, deceleration
    // included.
    if (!Finger::lift()) {
        done("no drag is held");
        return;
    }
    finishDrag(TapOutcome::Delivered, DragEnd::Lift, done);
}

void tapAt(HostSession&, const std::string& argument, CommandDone done) {
    const auto point = pointIn(words(argument), 2);
    if (!point) {
        done("tapat needs X Y in points");
        return;
    }
    // Only the point is used; pointIn's move is zero here.
    const auto outcome = Finger::tapAtPoint(point->first);
    doneNow(done, outcome == TapOutcome::Delivered,
            fmt::format("the tap was refused: {}", TapOutcomeName(outcome)));
}

void dragAt(HostSession&, const std::string& argument, CommandDone done) {
    auto parts = words(argument);
    const auto end = dragEnd(parts);
    const auto points = pointIn(parts, 4);
    if (!points) {
        done("dragat needs X Y DX DY in points, and hold to keep the finger down");
        return;
    }
    finishDrag(Finger::dragAtPoint(points->first, points->second, end), end, done);
}

void openURL(HostSession&, const std::string& argument, CommandDone done) {
    const auto url = NSURL::URLWithString(argument);
    auto& application = UIApplication::sharedApplication();
    // Needs both a parsed URL and an app delegate to hand it to.
    if (!url || !application.delegate()) {
        done("openurl needs a URL");
        return;
    }
    // Delivered as a web-browsing user activity; a refusal is printed but still ends the command
    // successfully.
    const bool taken = application.delegate()->continueUserActivity(
        application, {NSUserActivityTypeBrowsingWeb, *url});
    HostOutput::print(fmt::format("openurl: {}\n",
                                  taken ? "the app takes the link" : "the app refuses the link"));
    done(std::nullopt);
}

void enterBackground(HostSession&, const std::string&, CommandDone done) {
    UIApplication::sharedApplication().enterBackground();
    done(std::nullopt);
}

void enterForeground(HostSession&, const std::string&, CommandDone done) {
    UIApplication::sharedApplication().enterForeground();
    done(std::nullopt);
}

void turnDevice(HostSession&, const std::string&, CommandDone done) {
    const auto turned = rotateDevice();
    // rotateDevice yields either the new orientation or the reason it refused.
    if (const auto* refusal = std::get_if<std::string>(&turned)) {
        done(*refusal);
        return;
    }
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The screen's new bounds, printed rounded to whole points.
    HostOutput::print(
        fmt::format("rotate: {} ({:.0f} x {:.0f} points)\n",
                    UIInterfaceOrientationName(std::get<UIInterfaceOrientation>(turned)),
                    screen.width, screen.height));
    done(std::nullopt);
}

void setNetwork(HostSession&, const std::string& argument, CommandDone done) {
    if (argument != "on" && argument != "off") {
        done("network takes on or off");
        return;
    }
    // Only exactly "on" or "off" gets here; reachability follows at once.
    NetworkReachabilityManager::sharedManager().setReachable(argument == "on");
    done(std::nullopt);
}

void printOpenedURLs(HostSession&, const std::string&, CommandDone done) {
    for (const auto& url : UIApplication::sharedApplication().openedURLs()) {
        HostOutput::print("opened: " + url.absoluteString() + "\n");
    }
    done(std::nullopt);
}

void echoText(HostSession&, const std::string& argument, CommandDone done) {
    HostOutput::print(argument + "\n");
    done(std::nullopt);
}

void saveScreenshot(HostSession& session, const std::string& argument, CommandDone done) {
    if (argument.empty()) {
        done("screenshot needs a file name");
        return;
    }
    const auto path = session.screenshotPath(argument);
    std::error_code ignored;
    // Errors are ignored here because a directory that couldn't be made fails the write below,
    // which is reported.
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!ScreenSnapshot::writePNGOfScreen(path)) {
        done("could not write " + CommandText::quoted(path.string()));
        return;
    }
    // The absolute path, whatever the session's path was relative to.
    HostOutput::print("screenshot: " + std::filesystem::absolute(path).string() + "\n");
    done(std::nullopt);
}

}  // namespace

void installHostSocialNetwork() {
    // Calls shared() only for its one-time installation of the sign-in step.
    HostSocialNetwork::shared();
}

const std::vector<HostCommand>& hostCommands() {
    // Built once on first call; the order here is the order the commands are listed in.
    static const std::vector<HostCommand> commands = {
        {"wait", "wait SECONDS", waitSeconds},
        {"idle", "idle", waitUntilIdle},
        {"tree", "tree [--json]", printTree},
        {"tap", "tap TEXT | #ID", tapTarget},
        {"type", "type TEXT", typeText},
        {"key", "key return | key delete | key space", pressKey},
        {"pick", "pick ROW | TITLE", pickRow},
        {"drag", "drag #ID DX DY [hold]", dragScrollView},
        {"release", "release", releaseDrag},
        {"tapat", "tapat X Y", tapAt},
        {"dragat", "dragat X Y DX DY [hold]", dragAt},
        {"openurl", "openurl URL", openURL},
        {"push", "push JSON", sendPush},
        {"social", "social ACCOUNT | social cancel | social fail CODE", decideSocialSignIn},
        {"signout", "signout", signOut},
        {"account", "account EMAIL", printAccount},
        {"background", "background", enterBackground},
        {"foreground", "foreground", enterForeground},
        {"rotate", "rotate", turnDevice},
        {"network", "network on | network off", setNetwork},
        {"cast", "cast NAME | cast off | cast end | cast fail", castCommand},
        {"airplay", "airplay [NAME | off]", airPlayCommand},
        {"lockscreen", "lockscreen", lockScreenCommand},
        {"remote", "remote play|pause|toggle|skip-forward|skip-back", remoteCommand},
        {"server", "server KIND [TEXT]", printServerRecords},
        {"opened", "opened", printOpenedURLs},
        {"echo", "echo TEXT", echoText},
        {"screenshot", "screenshot FILE", saveScreenshot},
    };
    return commands;
}

}  // namespace lumora::sim
