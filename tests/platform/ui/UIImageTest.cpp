/*
 * Checks UIImage loading from the main bundle, whose resources directory the fixture points at a
 * fresh temporary folder holding an images subfolder. Files carry only enough of a PNG header for
 * the size to be read, and the installed device profile's screen scale picks among the @2x and @3x
 * files and turns pixels into points. The fixture restores the phone profile and resets the bundle
 * after each test; the last two tests cover resizable copies and images made from bitmaps.
 */
#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UIImage.h"
#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace {

// The start of a PNG file: enough for its size to be read.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Width then height, each as four bytes with the most significant first: 88 gives 0, 0, 0, 88.
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    // Zeros fill the rest of the header.
    return bytes + std::string(5, '\0');
}

class UIImageTest : public testing::Test {
  protected:
    void SetUp() override {
        // resetMainBundle makes the bundle read again from the temporary folder.
        std::filesystem::create_directory(bundle_ / "images");
        NSBundle::resetMainBundle();
    }
    void TearDown() override {
        DeviceProfile::install(DeviceProfile::phone());
        NSBundle::resetMainBundle();
    }

    TemporaryFolder bundle_;
    // Declared after bundle_, so the folder exists when its path goes into the variable.
    ScopedEnvironment resources_{"LUMORA_RESOURCES_DIR", bundle_.path().string()};
};

}  // namespace

TEST_F(UIImageTest, NamedImagesComeAtTheScreensScaleWhenThere) {
    writeText(bundle_ / "images/btn_play_normal@2x.png", pngHeader(88, 60));
    writeText(bundle_ / "images/btn_play_normal@3x.png", pngHeader(132, 90));
    writeText(bundle_ / "images/btn_play_normal.png", pngHeader(44, 30));

    struct Case {
        CGFloat screenScale;
        CGFloat imageScale;
    };
    // Each screen scale takes the file of that scale, so the image's scale matches the screen.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        DeviceProfile profile = DeviceProfile::phone();
        profile.screenScale = c.screenScale;
        DeviceProfile::install(profile);
        const auto image = UIImage::imageNamed("btn_play_normal");
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.imageScale, image->scale());
        // Pixels over scale give 44 by 30 points at every scale: 88 / 2 = 44 and 132 / 3 = 44.
        EXPECT_EQ(CGSizeMake(44, 30), image->size());
        EXPECT_EQ("btn_play_normal", image->name());
    }
}

TEST_F(UIImageTest, AnotherScaleStandsInForAMissingOne) {
    // Only a @3x file, in the bundle root rather than images, and the asked name carries .png.
    writeText(bundle_ / "logo@3x.png", pngHeader(300, 90));
    const auto image = UIImage::imageNamed("logo.png");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(3, image->scale());
    // 300 by 90 pixels at scale 3 are 100 by 30 points.
    EXPECT_EQ(CGSizeMake(100, 30), image->size());
}

TEST_F(UIImageTest, MissingDamagedAndEscapingNamesAnswerNothing) {
    writeText(bundle_ / "images/broken@2x.png", "not a picture at all, just text");
    writeText(bundle_ / "secret.png", pngHeader(1, 1));
    EXPECT_EQ(nullptr, UIImage::imageNamed("absent"));
    // A file whose bytes are not an image answers null just like a missing one.
    EXPECT_EQ(nullptr, UIImage::imageNamed("broken"));
    // A name stepping to the parent folder answers null, although secret.png sits in the bundle
    // root where "logo.png" was found.
    EXPECT_EQ(nullptr, UIImage::imageNamed("../secret"));
    EXPECT_EQ(nullptr, UIImage::imageNamed(""));
}

TEST_F(UIImageTest, ResizableCopiesKeepTheirInsetsAndTheOriginal) {
    writeText(bundle_ / "images/btn_primary_normal@2x.png", pngHeader(240, 88));
    const auto image = UIImage::imageNamed("btn_primary_normal");
    ASSERT_NE(nullptr, image);
    // Insets run top, left, bottom, right: 60 on the right.
    const auto stretchable =
        image->resizableImageWithCapInsets({0, 0, 0, 60}, UIImageResizingMode::Stretch);
    EXPECT_EQ(UIEdgeInsetsMake(0, 0, 0, 60), stretchable->capInsets());
    EXPECT_EQ(UIImageResizingMode::Stretch, stretchable->resizingMode());
    // The copy refers to the same file, and the original keeps zero insets.
    EXPECT_EQ(image->filePath(), stretchable->filePath());
    EXPECT_EQ(UIEdgeInsetsZero, image->capInsets());
}

TEST_F(UIImageTest, BitmapImagesMeasureInPoints) {
    CGBitmap bitmap(4, 2);
    bitmap.setPixel(3, 1, 0xff00ff00);
    const auto image = UIImage::imageWithBitmap(std::move(bitmap), 2);
    // 4 by 2 pixels at scale 2 are 2 by 1 points.
    EXPECT_EQ(CGSizeMake(2, 1), image->size());
    EXPECT_EQ(0xff00ff00u, image->bitmap()->pixelAt(3, 1));
    // Made from memory, so there is no file path.
    EXPECT_FALSE(image->filePath());
}
