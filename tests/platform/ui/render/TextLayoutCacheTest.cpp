/*
 * Checks the text layout cache: a layout is reused only when the text, its attributes, the bounds
 * and the options all match, drawn layouts are kept apart for each drawing scale, the least
 * recently used layouts go once the byte budget is passed, and drawing with a cached shadow gives
 * the same pixels as drawing afresh. Measured layouts are compared by pointer to show reuse, and
 * by size against a layout built without the cache to show that a new one was laid out for its own
 * inputs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/render/CairoBitmapContext.h"
#include "platform/ui/render/CairoContext.h"
#include "platform/ui/render/TextLayoutCache.h"

namespace {

// White text in the given face and size; tests vary one attribute at a time from these defaults.
NSTextAttributes attributes(const std::string& face = "Gilroy-SemiBold", CGFloat size = 18) {
    NSTextAttributes made;
    made.font = UIFont::fontWithName(face, size);
    made.foregroundColor = UIColor::whiteColor();
    return made;
}

NSAttributedString sentence() {
    return NSAttributedString("Watch the latest episode of the week", attributes());
}
// A width of 120 points, narrow enough that the test sentence wraps.
constexpr CGSize kBounds = {120, 0};

// What the text measures when laid out afresh.
CGSize freshSize(const NSAttributedString& text, CGSize bounds, const TextLayoutOptions& options) {
    // Builds a new layout with the measuring context, bypassing any cache, as the reference size a
    // cached layout must match.
    return PangoTextLayout(PangoTextLayout::measuringContext(), text, bounds, options).size();
}

// Drawing into the cache needs the underlying cairo context, so the bitmap's context is cast to
// the Cairo one to reach it.
cairo_t* cairoOf(CairoBitmapContext& bitmap) {
    return static_cast<CairoContext&>(bitmap.context()).cairo();
}

}  // namespace

TEST(TextLayoutCacheTest, AnswersAKeptLayoutOnlyForTheSameTextAttributesBoundsAndOptions) {
    TextLayoutCache cache;
    const auto kept = cache.measuredLayout(sentence(), kBounds, {});
    // Equal pointers mean the second call returned the kept layout instead of laying the text out
    // again.
    EXPECT_EQ(kept, cache.measuredLayout(sentence(), kBounds, {}));

    // Each case changes exactly one input; bounds and options default to those of the kept layout
    // so a case only states what differs.
    struct Case {
        const char* change;
        std::function<NSAttributedString()> text;
        CGSize bounds = kBounds;
        TextLayoutOptions options = {};
    };
    // Builds a text maker that starts from the default attributes and applies one change, so the
    // string stays that of the sentence.
    const auto withAttributes = [](const std::function<void(NSTextAttributes&)>& change) {
        return [change] {
            NSTextAttributes changed = attributes();
            change(changed);
            return NSAttributedString(sentence().string(), changed);
        };
    };
    const auto same = [] { return sentence(); };
    const std::vector<Case> cases = {
        {"string", [] { return NSAttributedString("Watch the first episode", attributes()); }},
        {"face",
         [] { return NSAttributedString(sentence().string(), attributes("Gilroy-Medium")); }},
        {"size",
         [] { return NSAttributedString(sentence().string(), attributes("Gilroy-SemiBold", 24)); }},
        {"colour", withAttributes([](auto& a) { a.foregroundColor = UIColor::redColor(); })},
        {"line height", withAttributes([](auto& a) {
             // Minimum and maximum line height of 30 each.
             a.paragraphStyle = NSParagraphStyle{30, 30};
         })},
        {"shadow", withAttributes([](auto& a) {
             // A shadow with no colour still counts as a change of attributes and must not reuse
             // the kept layout.
             a.shadow = NSShadow{nullptr, {1, 1}, 0};
         })},
        {"a run inside the text",
         [] {
             NSMutableAttributedString mixed(sentence());
             // Changes only the 3 characters from index 6, so the cache key must cover each run,
             // not only the first one's attributes.
             mixed.setAttributes(attributes("Gilroy-SemiBold", 30), {6, 3});
             return NSAttributedString(mixed);
         }},
        {"width", same, {200, 0}},
        {"height", same, {120, 20}},
        {"lines", same, kBounds, {1}},
        {"line-break mode", same, kBounds, {0, NSLineBreakMode::ByCharWrapping}},
    };
    // Each changed input must yield another layout, and that layout must measure as a fresh one
    // would, so no stale layout was returned.
    for (const Case& c : cases) {
        const NSAttributedString text = c.text();
        const auto layout = cache.measuredLayout(text, c.bounds, c.options);
        EXPECT_NE(kept, layout) << c.change;
        EXPECT_EQ(freshSize(text, c.bounds, c.options), layout->size()) << c.change;
    }
    // Each change is kept apart: the first layout still answers for the first text.
    EXPECT_EQ(kept, cache.measuredLayout(sentence(), kBounds, {}));
    // The kept layout does not measure as the sentence would at width 200, so the width case above
    // was a real change of size.
    EXPECT_NE(freshSize(sentence(), {200, 0}, {}), kept->size());
}

// Drawn layouts depend on the pixel scale of the target, so one built at scale 1, one at scale 2
// and a measured one are all kept apart.
TEST(TextLayoutCacheTest, DrawingLaysOutAgainForAnotherScaleButNotForAnotherPosition) {
    TextLayoutCache cache;
    CairoBitmapContext once({200, 100}, 1);
    CairoBitmapContext twice({200, 100}, 2);
    const auto atOne = cache.drawnLayout(cairoOf(once), sentence(), kBounds, {});
    const auto atTwo = cache.drawnLayout(cairoOf(twice), sentence(), kBounds, {});
    EXPECT_NE(atOne, atTwo);
    EXPECT_NE(atOne, cache.measuredLayout(sentence(), kBounds, {}));

    once.context().concatCTM(CGAffineTransformMakeTranslation(30, 40));
    // Translation alone does not change how glyphs fall on pixels at a whole-point shift of 30 and
    // 40 at scale 1, so the scale-1 layout is reused.
    EXPECT_EQ(atOne, cache.drawnLayout(cairoOf(once), sentence(), kBounds, {}));
    once.context().concatCTM(CGAffineTransformMakeScale(2, 2));
    // A scale added to the transform changes the effective pixel scale, so a new layout is drawn.
    EXPECT_NE(atOne, cache.drawnLayout(cairoOf(once), sentence(), kBounds, {}));
}

TEST(TextLayoutCacheTest, GivesUpTheLeastRecentlyUsedPastItsBudget) {
    const auto line = [](int index) {
        return NSAttributedString("Episode " + std::to_string(index), attributes());
    };
    // Reads the bytes one short line takes from a throwaway cache, so the budget below holds
    // exactly three such lines.
    const std::size_t oneLayout = [&] {
        TextLayoutCache measuring;
        measuring.measuredLayout(line(1), {}, {});
        return measuring.keptBytes();
    }();
    TextLayoutCache cache(3 * oneLayout);
    const auto first = cache.measuredLayout(line(1), {}, {});
    const auto second = cache.measuredLayout(line(2), {}, {});
    cache.measuredLayout(line(3), {}, {});
    EXPECT_EQ(first, cache.measuredLayout(line(1), {}, {}));  // now the most recently used
    cache.measuredLayout(line(4), {}, {});
    EXPECT_LE(cache.keptBytes(), 3 * oneLayout);
    EXPECT_EQ(first, cache.measuredLayout(line(1), {}, {}));
    EXPECT_NE(second, cache.measuredLayout(line(2), {}, {}));
}

// Draws a shadowed title at several offsets and scales, once with an emptied cache each time and
// once letting the cache carry over from case to case; the pixels must match, so a kept shadow is
// only reused where it would be drawn identically.
TEST(TextLayoutCacheTest, AKeptShadowIsReusedOnlyWhereItsPixelsWouldBeTheSame) {
    NSTextAttributes shadowed = attributes("Gilroy-SemiBold", 24);
    shadowed.shadow = NSShadow{UIColor::blackColor(), {2, 3}, 2};
    const NSAttributedString title("Night Ward", shadowed);
    // Drawn at the same place in a view that has moved by `shift`, as a scrolled cell is.
    const auto draw = [&](CGPoint shift, CGFloat scale) {
        // A new bitmap for each draw, so only the cache can carry anything from one case to the
        // next.
        CairoBitmapContext bitmap({200, 60}, scale);
        bitmap.context().concatCTM(CGAffineTransformMakeTranslation(shift.x, shift.y));
        bitmap.context().drawAttributedString(title, {{10, 10}, {150, 40}}, {});
        return bitmap.takeBitmap().pixels;
    };
    struct Case {
        CGPoint shift;
        CGFloat scale;
    };
    // Whole pixels apart; a twentieth of a pixel apart (the same box of pixels, other pixels);
    // a quarter pixel apart; at another scale.
    const std::vector<Case> cases = {{{0, 0}, 1},      {{32, 3}, 1}, {{32.05, 3}, 1},
                                     {{0.25, 0.5}, 1}, {{0, 0}, 2},  {{0.25, 0}, 2}};
    std::vector<std::vector<std::uint32_t>> fresh;
    // Emptying the shared cache before each case makes every reference drawing start with nothing
    // kept.
    for (const Case& c : cases) {
        TextLayoutCache::shared().removeAll();
        fresh.push_back(draw(c.shift, c.scale));
    }
    TextLayoutCache::shared().removeAll();
    // Here the cache is emptied once, so later cases may reuse what earlier ones kept and must
    // still match their fresh pixels.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_TRUE(fresh[index] == draw(cases[index].shift, cases[index].scale))
            << "case " << index;
    }
    // Cases 1 and 2 differ only by a twentieth of a point yet give other pixels, so the
    // comparisons above can see a wrongly reused shadow.
    EXPECT_TRUE(fresh[1] != fresh[2]);
}
