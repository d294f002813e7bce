/*
 * Checks the URL helpers that fill encoded placeholders: width and height scaled by the installed
 * screen scale, and a device identifier along with its base64 text. The fixture installs a phone
 * profile with a chosen scale for each case and restores the default phone profile after each
 * test, so no scale leaks into later tests. A case with no expected value is one where the helper
 * returns nothing.
 */
#include "shared/Categories/NSURL+QVPathPlaceholders.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"

namespace {

class NSURLQVPathPlaceholdersTest : public testing::Test {
  protected:
    // Runs after every test and undoes any installScale.
    void TearDown() override { DeviceProfile::install(DeviceProfile::phone()); }

    static void installScale(double scale) {
        DeviceProfile profile = DeviceProfile::phone();
        profile.screenScale = scale;
        DeviceProfile::install(profile);
    }
};

// Parses a case's URL and fails the test if it does not parse, but falls back to a fixed URL so
// the loop can go on.
NSURL url(const std::string& text) {
    auto parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(*NSURL::URLWithString("https://unparsed.test/"));
}

TEST_F(NSURLQVPathPlaceholdersTest, FillsWidthAndHeightInPixelsOfTheMainScreen) {
    const struct {
        double scale;
        const char* url;
        // Size in points; a placeholder gets points times scale, rounded. At scale 2, 100.3 gives
        // 200.6, filled as 201, and 0.2 gives 0.4, filled as 0.
        double width;
        double height;
        std::optional<std::string> expected;
    } cases[] = {
        {2, "https://img.test/a.jpg?w=%5Bwidth%5D&h=%5Bheight%5D", 160, 90,
         "https://img.test/a.jpg?w=320&h=180"},
        {3, "https://img.test/a.jpg?w=%5Bwidth%5D&h=%5Bheight%5D", 160, 90,
         "https://img.test/a.jpg?w=480&h=270"},
        {1, "https://img.test/a.jpg?w=%5Bwidth%5D&h=%5Bheight%5D", 160, 90,
         "https://img.test/a.jpg?w=160&h=90"},
        {2, "https://img.test/%5Bwidth%5Dx%5Bheight%5D/a.jpg?again=%5Bwidth%5D", 10, 20,
         "https://img.test/20x40/a.jpg?again=20"},
        {2, "https://img.test/a.jpg?w=%5Bwidth%5D", 100.3, 0, "https://img.test/a.jpg?w=201"},
        {2, "https://img.test/a.jpg?w=%5Bwidth%5D", 0.2, 0, "https://img.test/a.jpg?w=0"},
        {2, "https://img.test/a.jpg?x=1&y=2", 160, 90, "https://img.test/a.jpg?x=1&y=2"},
        {2, "https://img.test/a%20b.jpg", 160, 90, "https://img.test/a%20b.jpg"},
        // The whole text is encoded for a query, so a fragment's "#" is kept as text.
        {2, "https://img.test/a.jpg?w=%5Bwidth%5D#top", 160, 90,
         "https://img.test/a.jpg?w=320%23top"},
        // Escapes that decode to no text leave nothing to fill.
        {2, "https://img.test/a.jpg?w=%FF", 160, 90, std::nullopt},
    };
    for (const auto& c : cases) {
        // The helper takes no scale argument and reads it from the installed profile, so the
        // profile must be installed before each call.
        installScale(c.scale);
        const auto filled = qv_urlWithWidth(url(c.url), c.width, c.height);
        // Presence is checked first, and ASSERT stops the case, so an empty result is never
        // dereferenced.
        ASSERT_EQ(filled.has_value(), c.expected.has_value()) << c.url;
        if (filled) {
            EXPECT_EQ(filled->absoluteString(), *c.expected) << c.url;
        }
    }
}

TEST_F(NSURLQVPathPlaceholdersTest, FillsTheDeviceIdentifierAndItsBase64Text) {
    const std::string deviceId = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";
    const std::string base64 = "NkY5NjE5RkYtOEI4Ni1EMDExLUI0MkQtMDBDRjRGQzk2NEZG";
    // Every occurrence is filled, but only the upper-case encoded form counts. An identifier that
    // cannot be placed in a URL gives no result.
    const struct {
        const char* url;
        std::string deviceId;
        std::optional<std::string> expected;
    } cases[] = {
        {"https://ads.test/v.m3u8?d=%5Bdeviceid%5D&b=%5Bb64-deviceid%5D", deviceId,
         "https://ads.test/v.m3u8?d=" + deviceId + "&b=" + base64},
        {"https://ads.test/v.m3u8?a=%5Bdeviceid%5D&b=%5Bdeviceid%5D", "X",
         "https://ads.test/v.m3u8?a=X&b=X"},
        {"https://ads.test/v.m3u8?p=1", deviceId, "https://ads.test/v.m3u8?p=1"},
        // Only the encoded form is a placeholder.
        {"https://ads.test/v.m3u8?d=%5bdeviceid%5d", deviceId,
         "https://ads.test/v.m3u8?d=%5bdeviceid%5d"},
        {"https://ads.test/v.m3u8?d=%5Bdeviceid%5D", "not a url part", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto filled = qv_urlWithDeviceId(url(c.url), c.deviceId);
        ASSERT_EQ(filled.has_value(), c.expected.has_value()) << c.url;
        if (filled) {
            EXPECT_EQ(filled->absoluteString(), *c.expected) << c.url;
        }
    }
}

}  // namespace
