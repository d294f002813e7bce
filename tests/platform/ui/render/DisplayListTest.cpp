/*
 * Tests DisplayList's search for pixels that no opaque operation covers, its damage comparison
 * between two recorded frames, and how DamageRegion merges rectangles. opaqueFills builds lists by
 * hand with one white fill per rectangle, while the image test records frames through
 * DisplayListRecorder with one layer and one image each. The checks use covered area and bounds
 * rather than exact rectangle lists, so any split of the same region passes.
 */
#include "platform/ui/render/DisplayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "platform/ui/CALayer.h"
#include "platform/ui/render/DisplayListRecorder.h"

namespace {

// A list of opaque fills, one per rectangle of device pixels (at scale 1, so points are pixels).
DisplayList opaqueFills(const std::vector<PixelRect>& rects) {
    DisplayList list;
    list.bounds = {0, 0, 100, 100};
    for (const PixelRect& rect : rects) {
        // At scale 1 the point rectangle of the fill matches the pixel rectangle given to the op.
        const CGRect points = {{CGFloat(rect.left), CGFloat(rect.top)},
                               {CGFloat(rect.right - rect.left), CGFloat(rect.bottom - rect.top)}};
        list.ops.push_back(
            {DisplayList::FillRect{points, UIColor::whiteColor()}, -1, rect, rect, 0, {}});
    }
    return list;
}

// Adds the areas of the parts, counting any overlap between them more than once.
long area(const std::vector<PixelRect>& rects) {
    long total = 0;
    for (const PixelRect& rect : rects) {
        total += rect.area();
    }
    return total;
}

TEST(DisplayListTest, TheUnpaintedPartsAreWhatNoOpaqueCallCovers) {
    struct Case {
        const char* what;
        std::vector<PixelRect> covers;
        PixelRect asked;
        long unpainted;
    };
    // In the hole case the four covers leave x 3..7 by y 4..6, 4 x 2 = 8 pixels. The reaching
    // cover clips to x 5..10 and y 0..5, 25 pixels, leaving 75.
    const Case cases[] = {
        {"nothing opaque", {}, {0, 0, 10, 10}, 100},
        {"one cover over all of it", {{0, 0, 50, 50}}, {10, 10, 20, 20}, 0},
        {"a hole in the middle",
         {{0, 0, 10, 4}, {0, 6, 10, 10}, {0, 4, 3, 6}, {7, 4, 10, 6}},
         {0, 0, 10, 10},
         8},
        {"covers that overlap", {{0, 0, 6, 10}, {4, 0, 10, 10}}, {0, 0, 10, 10}, 0},
        {"a cover reaching out of it", {{5, -5, 50, 5}}, {0, 0, 10, 10}, 75},
        {"a cover beside it", {{20, 0, 30, 10}}, {0, 0, 10, 10}, 100},
    };
    for (const Case& test : cases) {
        const auto parts = opaqueFills(test.covers).unpaintedParts(test.asked);
        EXPECT_EQ(test.unpainted, area(parts)) << test.what;
        // Besides the area, every part must stay inside the asked rectangle and clear of every
        // cover.
        for (const PixelRect& part : parts) {
            EXPECT_TRUE(test.asked.contains(part)) << test.what;
            for (const PixelRect& cover : test.covers) {
                EXPECT_FALSE(part.intersects(cover)) << test.what;
            }
        }
    }
}

// An image freed and another made at its address, as an allocator may do: the frames differ
// where it is drawn, and a frame drawing the same picture again does not.
TEST(DisplayListTest, AnImageAtTheAddressOfOneGoneIsAnotherPicture) {
    const auto red = UIImage::imageWithBitmap(CGBitmap(4, 4, 0xFFFF0000u), 1);
    const auto blue = UIImage::imageWithBitmap(CGBitmap(4, 4, 0xFF0000FFu), 1);
    const auto layer = CALayer::layer();
    // Each frame builds its image in this same storage, so all three frames draw an image at one
    // address and only the pixels tell them apart.
    alignas(UIImage) unsigned char storage[sizeof(UIImage)];
    const auto frameDrawing = [&](const UIImage& picture) {
        const UIImage* image = new (storage) UIImage(picture);
        DisplayListRecorder recorder(10, 10, 1);
        recorder.beginLayer(*layer);
        recorder.drawImage(*image, {{2, 2}, {4, 4}});
        recorder.endLayer();
        // The image is destroyed before finish, so what the recorder keeps must not rely on it
        // still being alive.
        image->~UIImage();
        return recorder.finish();
    };
    const DisplayList first = frameDrawing(*red);
    const DisplayList again = frameDrawing(*red);
    const DisplayList other = frameDrawing(*blue);
    EXPECT_TRUE(again.damageSince(first).empty());
    // Only the image's rectangle, 2..6 at scale 1, is damaged.
    EXPECT_EQ(PixelRect({2, 2, 6, 6}), other.damageSince(again).bounds());
}

TEST(DamageRegionTest, OverlapsMergeAndManyRectanglesBecomeOne) {
    DamageRegion region;
    region.add({0, 0, 10, 10});
    region.add({20, 0, 30, 10});
    EXPECT_EQ(2u, region.rects().size());
    // Overlapping both, it joins them into one; so does what overlaps that.
    region.add({5, 5, 25, 8});
    region.add({0, 9, 4, 20});
    ASSERT_EQ(1u, region.rects().size());
    EXPECT_EQ(PixelRect({0, 0, 30, 20}), region.rects().front());
    // An empty rectangle adds nothing.
    region.add({});
    EXPECT_EQ(1u, region.rects().size());

    DamageRegion scattered;
    for (int index = 0; index < 20; ++index) {
        // Twenty 5-pixel squares spaced 10 apart along the diagonal, none touching another.
        scattered.add({index * 10, index * 10, index * 10 + 5, index * 10 + 5});
    }
    // The region holds no more than 8 rectangles for these 20, yet still covers every square: the
    // last one ends at 195.
    EXPECT_LE(scattered.rects().size(), 8u);
    EXPECT_EQ(PixelRect({0, 0, 195, 195}), scattered.bounds());
    // (100, 100) lies in square 10, so it must still be covered after merging.
    EXPECT_TRUE(scattered.intersects({100, 100, 101, 101}));
}

}  // namespace
