/*
 * Tests NSBundle against a bundle folder built in a temporary folder for each test. It covers info
 * values, where the build's number overrides the file's, and localized strings from tables under
 * en.lproj with their fallbacks. It also covers resource lookup in the bundle and its en.lproj
 * folder, and refusal of names that lead outside the bundle. The main bundle is checked both as
 * built and as chosen by LUMORA_RESOURCES_DIR.
 */
#include "platform/foundation/NSBundle.h"

#include <gmock/gmock.h>

#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;
using testing::Optional;

namespace {

using namespace lumora::test;

class NSBundleTest : public testing::Test {
  protected:
    // root is constructed before this body runs, so the folders can be made inside it. secret.txt
    // sits beside the bundle folder, as the file the escape cases must fail to reach.
    NSBundleTest() {
        fs::create_directory(root / "bundle");
        fs::create_directory(bundlePath() / "en.lproj");
        writeText(bundlePath() / "Info.json",
                  R"({"CFBundleVersion": "7", "CFBundleShortVersionString": "2.3.4"})");
        // Number is not text, so looking it up must fall back.
        writeText(bundlePath() / "en.lproj" / "Localizable.json",
                  R"({"Greeting": "Hello %@", "Number": 5})");
        writeText(bundlePath() / "en.lproj" / "Errors.json", R"({"Greeting": "Oops"})");
        writeText(bundlePath() / "styles.css", "body {}");
        writeText(bundlePath() / "en.lproj" / "template-faqs.html", "<p>");
        writeText(root / "secret.txt", "outside the bundle");
    }

    fs::path bundlePath() const { return root / "bundle"; }

    TemporaryFolder root;
};

}  // namespace

TEST_F(NSBundleTest, MainBundleHasTheBuildNumberAndTheAppTexts) {
    auto bundle = NSBundle::mainBundle();
    EXPECT_THAT(bundle->objectForInfoDictionaryKey("CFBundleVersion"),
                Optional(json(LUMORA_BUILD_NUMBER)));
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("CFBundleShortVersionString")->is_string());
    EXPECT_EQ(bundle->localizedStringForKey("QVSettings.AppVersion", "", std::nullopt),
              "Version %@");
    EXPECT_EQ(NSLocalizedString("QVShowPage.Episode.More.Day"), "day");
    // An unknown key gives the empty string.
    EXPECT_EQ(NSLocalizedString("QVNo.Such.Key"), "");
}

TEST_F(NSBundleTest, EnvironmentChoosesTheMainBundle) {
    const ScopedEnvironment resources("LUMORA_RESOURCES_DIR", bundlePath().string());
    // The reset makes the next mainBundle() call choose its folder again, now with the variable
    // set.
    NSBundle::resetMainBundle();
    const auto bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle->bundlePath(), bundlePath());
    EXPECT_EQ(NSLocalizedString("Greeting"), "Hello %@");
}

TEST_F(NSBundleTest, InfoValuesComeFromTheFileButTheBuildNumberFromTheBuild) {
    const NSBundle bundle(bundlePath());
    EXPECT_THAT(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"),
                Optional(json("2.3.4")));
    // Info.json says 7, but CFBundleVersion still answers the build number.
    EXPECT_THAT(bundle.objectForInfoDictionaryKey("CFBundleVersion"),
                Optional(json(LUMORA_BUILD_NUMBER)));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("NoSuchKey"), std::nullopt);
}

TEST_F(NSBundleTest, LocalizedStringFallsBackToTheGivenValue) {
    const NSBundle bundle(bundlePath());
    // A table of nullopt or empty reads Localizable. A missing key, a value that is not text, an
    // unknown table and a table name stepping out through .. all give the fallback, which may be
    // empty.
    const struct {
        std::string key;
        std::string value;
        std::optional<std::string> table;
        std::string expected;
    } cases[] = {
        {"Greeting", "", std::nullopt, "Hello %@"},
        {"Greeting", "fallback", "", "Hello %@"},
        {"Greeting", "", "Errors", "Oops"},
        {"Missing", "", std::nullopt, ""},
        {"Missing", "fallback", std::nullopt, "fallback"},
        {"Number", "not text", std::nullopt, "not text"},
        {"Greeting", "fallback", "NoSuchTable", "fallback"},
        {"Greeting", "fallback", "../en.lproj/Errors", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.table.value_or("(none)"));
        EXPECT_EQ(bundle.localizedStringForKey(c.key, c.value, c.table), c.expected);
    }
}

TEST_F(NSBundleTest, CorruptStringsTableIsLoggedAndFallsBack) {
    writeText(bundlePath() / "en.lproj" / "Localizable.json", "{\"Greeting\": ");
    LogCapture log;
    const NSBundle bundle(bundlePath());
    // The truncated table is logged as holding no JSON object, and every key falls back.
    EXPECT_EQ(bundle.localizedStringForKey("Greeting", "", std::nullopt), "");
    EXPECT_THAT(log.text(), HasSubstr("Localizable.json holds no JSON object"));
}

TEST_F(NSBundleTest, MissingInfoFileIsLoggedAndLeavesOnlyTheBuildNumber) {
    fs::remove(bundlePath() / "Info.json");
    LogCapture log;
    const NSBundle bundle(bundlePath());
    // With no Info.json, the dictionary holds only the build number.
    EXPECT_EQ(bundle.infoDictionary(), json({{"CFBundleVersion", LUMORA_BUILD_NUMBER}}));
    EXPECT_THAT(log.text(), HasSubstr("has no Info.json"));
}

TEST_F(NSBundleTest, PathForResourceFindsFilesInTheBundleAndItsRegion) {
    const NSBundle bundle(bundlePath());
    // Lookups try the bundle folder, then en.lproj. A name already carrying its extension, given
    // an empty type, also matches; a wrong extension or the en.lproj folder itself does not.
    EXPECT_THAT(bundle.pathForResource("styles", "css"),
                Optional((bundlePath() / "styles.css").string()));
    EXPECT_THAT(bundle.pathForResource("template-faqs", "html"),
                Optional((bundlePath() / "en.lproj" / "template-faqs.html").string()));
    EXPECT_THAT(bundle.pathForResource("styles.css", ""),
                Optional((bundlePath() / "styles.css").string()));
    EXPECT_EQ(bundle.pathForResource("styles", "nib"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("en", "lproj"), std::nullopt);

    // The bundle URL is a file URL ending in a slash.
    EXPECT_EQ(bundle.bundleURL().absoluteString(), "file://" + bundlePath().string() + "/");
    EXPECT_EQ(bundle.URLForResource("styles", "css")->path(),
              (bundlePath() / "styles.css").string());
    EXPECT_EQ(bundle.URLForResource("styles", "nib"), std::nullopt);
}

TEST_F(NSBundleTest, PathForResourceRefusesNamesThatLeaveTheBundle) {
    const NSBundle bundle(bundlePath());
    // Each case tries .. in the name or in the type, an absolute path, or an empty name, and every
    // one must answer std::nullopt.
    const std::pair<std::string, std::string> cases[] = {
        {"../secret", "txt"},
        {"..", "/secret.txt"},
        {"en.lproj/../../secret", "txt"},
        {"secret", "txt/.."},
        {(root / "secret").string(), "txt"},
        {"", "css"},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name + " . " + type);
        EXPECT_EQ(bundle.pathForResource(name, type), std::nullopt);
    }
}
