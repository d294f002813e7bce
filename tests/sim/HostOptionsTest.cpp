/*
 * Checks how the host's command line is read: each test hands a list of arguments to
 * HostOptions::parse through a small helper, then looks either at the options returned or at the
 * refusal text. The tests cover device names and turning to landscape, every plain option, and the
 * launch payloads built from --launch-push and --launch-url. They also cover where the viewer may
 * serve, the clock's pace, the combinations that are refused, and the depth limit on a pushed JSON
 * payload.
 */
#include "sim/HostOptions.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace lumora::sim {
namespace {

// The arguments are taken by value so that their buffers stay alive and writable while parse reads
// argv; a program name goes first, as argv[0] does for a real launch.
std::variant<HostOptions, std::string> parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "lumora");
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The result holds either the parsed options or the text explaining the refusal.
    return HostOptions::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptionsTest, DevicesAreNamedBySize) {
    struct Case {
        const char* name;
        UIUserInterfaceIdiom idiom;
        CGSize size;
    };
    // Each device name maps to an idiom and a size in points; the two pad sizes are already wider
    // than tall.
    for (const auto& device : {Case{"phone-small", UIUserInterfaceIdiom::Phone, {320, 568}},
                               Case{"phone", UIUserInterfaceIdiom::Phone, {375, 667}},
                               Case{"phone-large", UIUserInterfaceIdiom::Phone, {414, 736}},
                               Case{"pad", UIUserInterfaceIdiom::Pad, {1024, 768}},
                               Case{"pad-large", UIUserInterfaceIdiom::Pad, {1366, 1024}}}) {
        const auto parsed = parse({"--device", device.name});
        ASSERT_TRUE(std::holds_alternative<HostOptions>(parsed)) << device.name;
        const auto& options = std::get<HostOptions>(parsed);
        EXPECT_EQ(options.device.idiom, device.idiom) << device.name;
        EXPECT_EQ(options.device.screenSize, device.size) << device.name;
    }
}

TEST(HostOptionsTest, ThePhoneInPortraitIsTheDefaultAndLandscapeTurnsIt) {
    const auto defaults = std::get<HostOptions>(parse({}));
    EXPECT_EQ(defaults.device.screenSize, (CGSize{375, 667}));
    EXPECT_FALSE(defaults.script);
    EXPECT_FALSE(defaults.quitWhenDone);

    // Landscape swaps width and height for a portrait size, so 375 by 667 becomes 667 by 375; a
    // pad's size, already wider than tall, is left as it is.
    const auto turned = std::get<HostOptions>(parse({"--device", "phone", "--landscape"}));
    EXPECT_EQ(turned.device.screenSize, (CGSize{667, 375}));
    const auto pad = std::get<HostOptions>(parse({"--device", "pad", "--landscape"}));
    EXPECT_EQ(pad.device.screenSize, (CGSize{1024, 768})) << "already in landscape";
}

TEST(HostOptionsTest, ReadsEveryOption) {
    const auto options = std::get<HostOptions>(
        parse({"--data", "/tmp/d", "--script", "s.txt", "--signed-in", "viewer@lumora.test",
               "--screenshots", "shots", "--quit-when-done"}));
    EXPECT_EQ(options.dataFolder, "/tmp/d");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.signedInEmail, "viewer@lumora.test");
    EXPECT_EQ(options.screenshotsFolder, "shots");
    EXPECT_TRUE(options.quitWhenDone);
}

TEST(HostOptionsTest, TheLaunchCanBeShapedForItsJourney) {
    const auto offline =
        std::get<HostOptions>(parse({"--offline", "--minimum-build", "121", "--geoblocked"}));
    EXPECT_TRUE(offline.offline);
    EXPECT_EQ(offline.minimumBuild, 121);
    EXPECT_TRUE(offline.geoblocked);
    // Options that shape the launch without a payload leave launchOptions an empty object.
    EXPECT_EQ(offline.launchOptions(), nlohmann::json::object());

    const auto pushed = std::get<HostOptions>(
        parse({"--launch-push", R"({"link": {"type": "show", "showId": "night-ward"}})"}));
    // The pushed JSON sits whole under the remote-notification key, so its nested fields read back
    // as given.
    EXPECT_EQ(
        pushed.launchOptions()["UIApplicationLaunchOptionsRemoteNotificationKey"]["link"]["showId"],
        "night-ward");

    const auto linked =
        std::get<HostOptions>(parse({"--launch-url", "https://www.vela.example/shows/a/b"}));
    // A launch URL becomes a user activity of the web-browsing type, with the URL as its
    // webpageURL.
    const auto activity =
        linked.launchOptions()["UIApplicationLaunchOptionsUserActivityDictionaryKey"];
    EXPECT_EQ(activity["UIApplicationLaunchOptionsUserActivityTypeKey"],
              "NSUserActivityTypeBrowsingWeb");
    EXPECT_EQ(activity["UIApplicationLaunchOptionsUserActivityKey"]["webpageURL"],
              "https://www.vela.example/shows/a/b");
}

TEST(HostOptionsTest, TheViewerServesOnTheLoopbackAddressOnly) {
    EXPECT_FALSE(std::get<HostOptions>(parse({})).servePort);
    for (const std::string given : {"8026", "127.0.0.1:8026", "localhost:8026"}) {
        EXPECT_EQ(8026, std::get<HostOptions>(parse({"--serve", given})).servePort) << given;
    }
    EXPECT_EQ(0, std::get<HostOptions>(parse({"--serve", "0"})).servePort);
    // An address other than the loopback names is refused, and the message names the address that
    // was given.
    const auto refused = parse({"--serve", "0.0.0.0:8026"});
    EXPECT_EQ("the viewer serves on 127.0.0.1 only, not 0.0.0.0", std::get<std::string>(refused));
}

TEST(HostOptionsTest, TheClockKeepsTheWallsPaceUnlessAskedToRunFast) {
    EXPECT_FALSE(std::get<HostOptions>(parse({})).fastClock);
    EXPECT_FALSE(std::get<HostOptions>(parse({"--clock", "real"})).fastClock);
    EXPECT_TRUE(std::get<HostOptions>(parse({"--clock", "fast", "--tour"})).fastClock);
    // The value is matched exactly, so a missing, empty, unknown or differently cased value gets
    // the same message.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--clock"}, {"--clock", ""}, {"--clock", "slow"}, {"--clock", "FAST"}}) {
        const auto refused = parse(arguments);
        // The argument count is streamed to tell the cases apart when one of them fails.
        ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << arguments.size();
        EXPECT_EQ(std::get<std::string>(refused), "--clock takes real or fast");
    }
    // A person watching the page sees the app in the wall's time unless they ask otherwise.
    EXPECT_FALSE(std::get<HostOptions>(parse({"--serve", "0"})).fastClock);
}

TEST(HostOptionsTest, RefusesWhatItCantUse) {
    // Each case is refused for its own reason. These are an unknown device or a missing value, and
    // --tour with a script, a signed-in account, a data folder or offline. Others are an unknown
    // option, an empty data folder, or a build that is not a plain non-negative number. The rest
    // are a push payload that is not an object, both launch kinds together, serving off the
    // loopback address, a port out of range or not a number, and serving combined with
    // --quit-when-done.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--device", "watch"},
                                               {"--device"},
                                               {"--script", "a", "--tour"},
                                               {"--tour", "--signed-in", "a@b.c"},
                                               {"--tour", "--data", "d"},
                                               {"--tour", "--offline"},
                                               {"--speed", "2"},
                                               {"--data", ""},
                                               {"--minimum-build", "1x"},
                                               {"--minimum-build", "-1"},
                                               {"--launch-push", "[1]"},
                                               {"--launch-url"},
                                               {"--launch-url", "a", "--launch-push", "{}"},
                                               {"--serve", "0.0.0.0:8026"},
                                               {"--serve", "[::]:8026"},
                                               {"--serve", "10.1.2.3:80"},
                                               {"--serve", "80000"},
                                               {"--serve", "-1"},
                                               {"--serve", "web"},
                                               {"--serve", "0", "--quit-when-done"}}) {
        // Only the first argument is streamed, so cases that share it, such as the several --serve
        // ones, are told apart by the order of the failures.
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(arguments))) << arguments[0];
    }
}

// Printing or copying a value recurses once a level: a payload nested this deep would overflow
// the stack once the app had it.
TEST(HostOptionsTest, ALaunchPushNestedDeeperThanTheDevserverTakesIsRefused) {
    // Builds `depth` objects, each holding the next under key a, with 1 innermost: depth 2 gives
    // {"a":{"a":1}}.
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t level = 0; level < depth; ++level) {
            text += R"({"a":)";
        }
        return text + "1" + std::string(depth, '}');
    };
    // 32 is the deepest depth accepted; 33 is the first refused, and 100000 checks that the same
    // refusal holds far past the limit.
    EXPECT_TRUE(std::holds_alternative<HostOptions>(parse({"--launch-push", nested(32)})));
    for (const std::size_t depth : {33, 100000}) {
        const auto refused = parse({"--launch-push", nested(depth)});
        ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << depth;
        EXPECT_EQ(std::get<std::string>(refused),
                  "--launch-push: the JSON is nested more than 32 levels deep");
    }
}

}  // namespace
}  // namespace lumora::sim
