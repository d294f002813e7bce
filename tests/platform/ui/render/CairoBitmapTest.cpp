/*
 * Tests PNG reading and writing through CairoBitmap, the size-bounded ImageSurfaceCache that turns
 * UIImages into drawable surfaces, and the images in the app's bundle. Each test works in its own
 * TemporaryFolder, and files are read back through contentsOf, so a file that cannot be read
 * compares as empty data. Drawing is checked on CairoBitmapContext output with the shared pixel
 * helpers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/AtomicFile.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/CairoBitmapContext.h"
#include "platform/ui/render/ImageSurfaceCache.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

using namespace lumora::test;

std::string contentsOf(const std::filesystem::path& path) {
    // A failed read becomes the empty string, which the PNG decoder is expected to refuse.
    return AtomicFile::read(path).value_or("");
}

CGBitmap sample() {
    // A 3 x 2 bitmap with three pixels set, one of them translucent, so a round trip also checks
    // that premultiplied alpha comes back unchanged.
    CGBitmap bitmap(3, 2);
    bitmap.setPixel(0, 0, 0xffff0000);
    bitmap.setPixel(1, 0, 0x80008000);  // half-transparent green, premultiplied
    bitmap.setPixel(2, 1, 0xff0000ff);
    return bitmap;
}

}  // namespace

TEST(CairoBitmapTest, PNGFilesRoundTrip) {
    TemporaryFolder folder;
    const CGBitmap written = sample();
    ASSERT_TRUE(CairoBitmap::writePNG(written, folder / "sample.png"));
    const auto read = CairoBitmap::bitmapFromPNGData(contentsOf(folder / "sample.png"));
    ASSERT_TRUE(read);
    // Decoding what was written must give back the same pixel words.
    EXPECT_EQ(written.pixels, read->pixels);
    const auto encoded = CairoBitmap::pngData(written);
    ASSERT_TRUE(encoded);
    // Encoding in memory must give exactly the bytes written to the file, so either path yields
    // the same PNG.
    EXPECT_EQ(*encoded, contentsOf(folder / "sample.png"));
}

TEST(CairoBitmapTest, BadInputIsRefusedWithoutACrash) {
    TemporaryFolder folder;
    EXPECT_FALSE(CairoBitmap::bitmapFromPNGData("not a picture"));
    // The missing file reads as empty data.
    EXPECT_FALSE(CairoBitmap::bitmapFromPNGData(contentsOf(folder / "missing.png")));
    EXPECT_FALSE(CairoBitmap::writePNG(sample(), folder / "no-such-folder" / "out.png"));
    // A bitmap with no pixels is refused both for a file and in memory.
    EXPECT_FALSE(CairoBitmap::writePNG(CGBitmap(0, 0), folder / "empty.png"));
    EXPECT_FALSE(CairoBitmap::pngData(CGBitmap(0, 0)));
}

// A link planted where the picture goes is replaced, and what it points at is left alone.
TEST(CairoBitmapTest, APictureReplacesALinkAtItsNameRatherThanFollowingIt) {
    TemporaryFolder folder;
    const auto target = folder / "precious.txt";
    std::ofstream(target) << "keep me";
    std::filesystem::create_symlink(target, folder / "shot.png");

    ASSERT_TRUE(CairoBitmap::writePNG(sample(), folder / "shot.png"));
    EXPECT_EQ(contentsOf(target), "keep me");
    // The name now holds a regular file with the picture instead of the link.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "shot.png"));
    EXPECT_TRUE(CairoBitmap::bitmapFromPNGData(contentsOf(folder / "shot.png")));
}

TEST(ImageSurfaceCacheTest, DecodesEachFileOnceWithinItsBudget) {
    TemporaryFolder folder;
    ASSERT_TRUE(CairoBitmap::writePNG(CGBitmap(10, 10), folder / "a.png"));
    ASSERT_TRUE(CairoBitmap::writePNG(CGBitmap(10, 10), folder / "b.png"));
    const auto a = UIImage::imageWithContentsOfFile(folder / "a.png");
    const auto b = UIImage::imageWithContentsOfFile(folder / "b.png");

    // Each 10 x 10 image takes 10 * 10 * 4 = 400 bytes, so two would total 800, over the 500
    // budget.
    ImageSurfaceCache cache(500);  // room for one 10 x 10 image (400 bytes)
    const auto first = cache.surfaceFor(*a);
    ASSERT_NE(nullptr, first);
    // A second request for the same image returns the same surface rather than decoding again.
    EXPECT_EQ(first, cache.surfaceFor(*a));
    EXPECT_EQ(400u, cache.keptBytes());
    cache.surfaceFor(*b);
    // Taking b evicts a, leaving the total at one image's 400 bytes.
    EXPECT_EQ(400u, cache.keptBytes());
    EXPECT_NE(first, cache.surfaceFor(*a));  // given up for b, decoded again
}

TEST(ImageSurfaceCacheTest, AFileThatIsNoPNGDrawsNothing) {
    TemporaryFolder folder;
    // A valid header, so the model takes it, with nothing decodable after it.
    ASSERT_TRUE(CairoBitmap::writePNG(CGBitmap(4, 4), folder / "broken.png"));
    // Keeps the first 33 bytes, the 8-byte PNG signature and the 25-byte IHDR chunk, then appends
    // bytes that are no image data.
    std::string bytes = contentsOf(folder / "broken.png").substr(0, 33) + "garbage";
    std::ofstream(folder / "broken.png", std::ios::binary) << bytes;
    const auto image = UIImage::imageWithContentsOfFile(folder / "broken.png");
    ASSERT_NE(nullptr, image);

    ImageSurfaceCache cache;
    // The cache gives no surface for it, and drawing the image leaves the bitmap without ink.
    EXPECT_EQ(nullptr, cache.surfaceFor(*image));
    CairoBitmapContext bitmap({4, 4}, 1);
    bitmap.context().drawImage(*image, {{0, 0}, {4, 4}});
    EXPECT_TRUE(inkBounds(bitmap.bitmap(), 0).empty());
}

TEST(BundleImagesTest, TheAppsImagesAreDrawnFromTheBundle) {
    // The play button: a white ring around a white triangle, clear in its corners.
    const auto play = UIImage::imageNamed("btn_play_normal");
    ASSERT_NE(nullptr, play);
    // Drawn at scale 2, so the sample positions are device pixels.
    CairoBitmapContext bitmap(play->size(), 2);
    bitmap.context().drawImage(*play, {{0, 0}, play->size()});
    const CGBitmap pixels = bitmap.bitmap();
    const int middle = pixels.width / 2;
    // The centre must be near white and a corner pixel clear, matching the ring and triangle
    // shape.
    EXPECT_TRUE(pixelNear(pixels, middle, middle, kWhite, 16));
    EXPECT_TRUE(pixelNear(pixels, 1, 1, kClear));
    for (const char* name :
         {"btn_primary_normal", "btn_primary_pressed", "btn_primary_disabled", "btn_play_watched",
          "btn_arrow_loading_error", "ic_green_tick", "ic_normal_email", "ic_incorrect_gender",
          "img_onboarding_2_ipad", "img_logo", "splash_03", "splash_25"}) {
        const auto image = UIImage::imageNamed(name);
        ASSERT_NE(nullptr, image) << name;
        CairoBitmapContext drawn(image->size(), 1);
        drawn.context().drawImage(*image, {{0, 0}, image->size()});
        // Each named image must put some ink on the bitmap, so a name that loads but draws nothing
        // fails.
        EXPECT_FALSE(inkBounds(drawn.bitmap()).empty()) << name << " is blank";
    }
    // A name with no image in the bundle gives null rather than an empty image.
    EXPECT_EQ(nullptr, UIImage::imageNamed("splash_02"));
}
