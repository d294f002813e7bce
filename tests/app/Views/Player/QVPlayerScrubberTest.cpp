/*
 * Tests for the player's scrubber and overlay. They cover turning cue-point times into tick
 * positions, clamping those positions, and drawing ticks into both track images. They also check
 * which touches the overlay takes near its edges. The fixture's helper packs a colour into one
 * premultiplied 32-bit pixel, so expected colours can be compared with rendered bitmap pixels.
 */
#include "app/Views/Player/QVPlayerScrubber.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Player/QVPlayerOverlayView.h"
#include "platform/ui/CGBitmap.h"
#include "tests/platform/ui/RecordingContext.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

class QVPlayerScrubberTest : public UITest {
  protected:
    // Packs alpha into the top byte, then red, green and blue, each multiplied by alpha and
    // rounded from 0–1 to 0–255. For example, pure red at alpha 0.5 gives alpha and red bytes of
    // 128, because lround(127.5) is 128, and zero for green and blue.
    static std::uint32_t premultiplied(const UIColor& color) {
        const auto c = color.rgba();
        const auto byte = [](CGFloat v) {
            return static_cast<std::uint32_t>(std::lround(v * 255));
        };
        return byte(c.alpha) << 24 | byte(c.red * c.alpha) << 16 | byte(c.green * c.alpha) << 8 |
               byte(c.blue * c.alpha);
    }
};

// Each tick is a cue time divided by the duration, so 600 of 2400 is 0.25. A duration that is
// zero, not a number or negative yields no ticks at all, and so does an empty list of times.
TEST_F(QVPlayerScrubberTest, CuePointsBecomeFractionsOfTheDuration) {
    const struct {
        std::vector<double> times;
        double duration;
        std::vector<double> ticks;
    } cases[] = {
        {{0, 600, 1200}, 2400, {0, 0.25, 0.5}},
        {{600}, 0, {}},
        {{600}, NAN, {}},
        {{600}, -5, {}},
        {{}, 2400, {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(QVPlayerScrubber::tickMarksForCuePoints(test.times, test.duration), test.ticks)
            << test.duration;
    }
    // Ticks beyond the video are drawn at its ends; one that is not a number is left out.
    QVPlayerScrubber scrubber;
    // The setter clamps -0.5 to 0 and 1.5 to 1, and drops NaN rather than placing it.
    scrubber.setTickMarkPercentages({-0.5, 0.25, 1.5, NAN});
    EXPECT_EQ(scrubber.tickMarkPercentages(), (std::vector<double>{0, 0.25, 1}));
}

// The value is 1800 of 2400, a fraction of 0.75, so the tick at 0.25 lies on the filled part of
// the track, but it must appear in both images.
TEST_F(QVPlayerScrubberTest, ATickAtAQuarterIsTwoPointsWideOnBothTracks) {
    QVPlayerScrubber scrubber(CGRectMake(0, 0, 400, 44));
    EXPECT_EQ(scrubber.trackRectForBounds(scrubber.bounds()).size.height, 4);
    scrubber.setTickMarkPercentages({0.25});
    scrubber.setMaximumValue(2400);
    scrubber.setValue(1800);
    RecordingContext context;
    scrubber.drawRect(scrubber.bounds(), context);

    const auto tickColor = premultiplied(*QVStyleHelper::playerTickColor());
    for (const auto& image : {scrubber.minimumTrackImageForState(UIControlStateNormal),
                              scrubber.maximumTrackImageForState(UIControlStateNormal)}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size().width, scrubber.trackRectForBounds(scrubber.bounds()).size.width);
        EXPECT_EQ(image->size().height, 4);
        // Zero cap insets keep the image from stretching, so a tick drawn at a quarter of the
        // width stays there.
        EXPECT_EQ(image->capInsets(), UIEdgeInsetsZero);
        const auto& bitmap = *image->bitmap();
        const double scale = image->scale();
        // Converts a point offset to a pixel column using the image's scale, and samples the
        // middle row of the 4-point-high track.
        const auto at = [&](double x) {
            return bitmap.pixelAt(static_cast<int>(x * scale), bitmap.height / 2);
        };
        const double centre = image->size().width / 4;
        // Pixels 0.9 points either side of the centre are tick-coloured and pixels 1.6 points away
        // are not, so the tick is about two points wide.
        EXPECT_EQ(at(centre - 0.9), tickColor);
        EXPECT_EQ(at(centre + 0.9), tickColor);
        EXPECT_NE(at(centre - 1.6), tickColor);
        EXPECT_NE(at(centre + 1.6), tickColor);
    }
}

// In a 568 × 320 overlay, points near the top and bottom edges are refused, the vertical middle is
// accepted, and a point past the right edge is refused too.
TEST_F(QVPlayerScrubberTest, TheOverlayLetsTouchesNearItsEdgesThrough) {
    QVPlayerOverlayView overlay(CGRectMake(0, 0, 568, 320));
    EXPECT_FALSE(overlay.pointInside({100, 20}));
    EXPECT_FALSE(overlay.pointInside({100, 300}));
    EXPECT_TRUE(overlay.pointInside({100, 160}));
    EXPECT_FALSE(overlay.pointInside({600, 160}));
}

}  // namespace
