/*
 * Turns the host's command line into a HostOptions or into the first error line found, and maps
 * device names to screen profiles. parse walks the arguments once, and options that take a value
 * consume the argument after them. After the walk, combinations that conflict are rejected and
 * `--landscape` turns the chosen device. launchOptions turns a launch push or link into a JSON
 * object keyed with the launch-option keys.
 */
#include "sim/HostOptions.h"

#include <map>
#include <sstream>

#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIApplicationLaunchOptions.h"
#include "services/devserver/JsonBody.h"

namespace lumora::sim {

std::optional<DeviceProfile> deviceNamed(const std::string& name) {
    struct Screen {
        bool pad;
        CGSize size;
    };
    // Sizes in points; the flag picks the pad or phone profile, whose screen size is then
    // replaced.
    static const std::map<std::string, Screen> screens = {
        {"phone-small", {false, {320, 568}}}, {"phone", {false, {375, 667}}},
        {"phone-large", {false, {414, 736}}}, {"pad", {true, {1024, 768}}},
        {"pad-large", {true, {1366, 1024}}},
    };
    const auto found = screens.find(name);
    if (found == screens.end()) {
        return std::nullopt;
    }
    DeviceProfile profile = found->second.pad ? DeviceProfile::pad() : DeviceProfile::phone();
    profile.screenSize = found->second.size;
    return profile;
}

namespace {

// "PORT", or the loopback address and a port: the viewer serves no other network.
std::variant<int, std::string> parseServePort(const std::string& given) {
    std::string port = given;
    if (const auto colon = given.rfind(':'); colon != std::string::npos) {
        const std::string address = given.substr(0, colon);
        if (address != "127.0.0.1" && address != "localhost") {
            return "the viewer serves on 127.0.0.1 only, not " + address;
        }
        port = given.substr(colon + 1);
    }
    // Checking for at most five digits first keeps stoi from overflowing; "99999" then fails the
    // 65535 bound, and "" or "80a" fail earlier. Port 0 passes.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535) {
        return "--serve needs a port number (0 for any free port)";
    }
    return std::stoi(port);
}

// The options that shape the launch; the reason a value can't be used, if any.
std::optional<std::string> parseLaunchValue(HostOptions& options, const std::string& argument,
                                            const std::optional<std::string>& given) {
    // An empty value counts the same as a missing one.
    if (!given || given->empty()) {
        return argument + " needs a value";
    }
    if (argument == "--minimum-build") {
        std::istringstream in(*given);
        long build = 0;
        // The whole text must be read as the number: "12x" leaves input unread and fails, and a
        // negative build is refused.
        if (!(in >> build) || !in.eof() || build < 0) {
            return "--minimum-build needs a build number";
        }
        options.minimumBuild = build;
    } else if (argument == "--launch-push") {
        // Depth is checked before type, as for the `push` command.
        auto [payload, tooDeep] = lumora::devserver::JsonBody::parse(*given);
        if (tooDeep) {
            return "--launch-push: " + lumora::devserver::JsonBody::tooDeepMessage();
        }
        if (!payload.is_object()) {
            return "--launch-push needs a JSON object";
        }
        options.launchPush = std::move(payload);
    } else {
        // Reached only for --launch-url; the URL text is kept unchecked.
        options.launchURL = *given;
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json HostOptions::launchOptions() const {
    // The push wins if both were set, though parse refuses that combination.
    if (launchPush) {
        return {{UIApplicationLaunchOptionsRemoteNotificationKey, *launchPush}};
    }
    if (launchURL) {
        // The link goes in as a web-browsing user activity whose webpageURL is the given text.
        return {{UIApplicationLaunchOptionsUserActivityDictionaryKey,
                 {{UIApplicationLaunchOptionsUserActivityKey, {{"webpageURL", *launchURL}}},
                  {UIApplicationLaunchOptionsUserActivityTypeKey, NSUserActivityTypeBrowsingWeb}}}};
    }
    // No launch push or link gives an empty object.
    return nlohmann::json::object();
}

const char* HostOptions::usage() {
    return "usage: lumora [--device phone-small|phone|phone-large|pad|pad-large] [--landscape]\n"
           "              [--data DIR] [--script FILE | --tour] [--signed-in EMAIL]\n"
           "              [--screenshots DIR] [--quit-when-done] [--serve PORT] [--offline]\n"
           "              [--minimum-build N] [--geoblocked] [--clock real|fast]\n"
           "              [--launch-push JSON | --launch-url URL]\n";
}

std::variant<HostOptions, std::string> HostOptions::parse(int argc, char** argv) {
    HostOptions options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // Taking a value advances index past it, so the value is never read as an option; at the
        // last argument nothing is taken and index stays.
        const auto value = [&]() -> std::optional<std::string> {
            if (index + 1 >= argc) {
                return std::nullopt;
            }
            return std::string(argv[++index]);
        };
        if (argument == "--landscape") {
            options.landscape = true;
        } else if (argument == "--tour") {
            options.tour = true;
        } else if (argument == "--quit-when-done") {
            options.quitWhenDone = true;
        } else if (argument == "--offline") {
            options.offline = true;
        } else if (argument == "--geoblocked") {
            options.geoblocked = true;
        } else if (argument == "--minimum-build" || argument == "--launch-push" ||
                   argument == "--launch-url") {
            if (auto problem = parseLaunchValue(options, argument, value())) {
                return *problem;
            }
        } else if (argument == "--clock") {
            const auto pace = value();
            if (!pace || (*pace != "real" && *pace != "fast")) {
                return "--clock takes real or fast";
            }
            // Any pace other than "fast" was refused above, so false means "real".
            options.fastClock = *pace == "fast";
        } else if (argument == "--device" || argument == "--data" || argument == "--script" ||
                   argument == "--signed-in" || argument == "--screenshots" ||
                   argument == "--serve") {
            const auto given = value();
            if (!given || given->empty()) {
                return argument + " needs a value";
            }
            if (argument == "--device") {
                const auto device = deviceNamed(*given);
                if (!device) {
                    return "unknown device " + *given;
                }
                // The name is kept beside the profile built from it.
                options.deviceName = *given;
                options.device = *device;
            } else if (argument == "--data") {
                options.dataFolder = *given;
            } else if (argument == "--script") {
                options.script = *given;
            } else if (argument == "--serve") {
                auto port = parseServePort(*given);
                if (const auto* problem = std::get_if<std::string>(&port)) {
                    return *problem;
                }
                options.servePort = std::get<int>(port);
            } else if (argument == "--signed-in") {
                options.signedInEmail = *given;
            } else {
                options.screenshotsFolder = *given;
                options.screenshotsFolderGiven = true;
            }
        } else {
            return "unknown option " + argument;
        }
    }
    // Conflicts are checked after the walk, so option order doesn't matter.
    if (options.script && options.tour) {
        return "--script and --tour can't be used together";
    }
    if (options.tour && (options.signedInEmail || !options.dataFolder.empty() || options.offline)) {
        return "--tour starts a new installation, online and signed out: it signs in on the way";
    }
    if (options.launchPush && options.launchURL) {
        return "--launch-push and --launch-url can't be used together";
    }
    if (options.servePort && options.quitWhenDone) {
        return "--serve and --quit-when-done can't be used together";
    }
    // Applied after the walk, so it turns whichever device options holds then, wherever
    // `--landscape` stood.
    if (options.landscape) {
        options.device = options.device.turnedTo(UIInterfaceOrientation::LandscapeRight);
    }
    return options;
}

}  // namespace lumora::sim
