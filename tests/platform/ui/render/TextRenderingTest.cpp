/*
 * Checks text measuring and drawing through the installed text layout engine: sizes grow and wrap
 * with fixed line heights, paragraph line-height limits, mapped faces, alignment, truncation,
 * colours and shadows, hit testing of characters, and fallback fonts for missing characters.
 * Helpers build an attributed string, measure it with the current engine under an optional width,
 * height and line limit, or draw it into a clear bitmap at a chosen scale. Each test installs the
 * renderer first and clears the text layout engine afterwards, so the engine is fresh for each
 * test.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIFontFaceRegistry.h"
#include "platform/ui/render/CairoBitmapContext.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/ui/render/GlyphTesting.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

// A paragraph style left empty leaves line height, alignment and line breaking at the engine's
// defaults.
NSAttributedString text(const std::string& string, std::optional<NSParagraphStyle> paragraph = {},
                        const std::string& face = "Gilroy-SemiBold", CGFloat size = 18,
                        std::shared_ptr<UIColor> colour = UIColor::whiteColor()) {
    NSTextAttributes attributes;
    attributes.font = UIFont::fontWithName(face, size);
    attributes.foregroundColor = std::move(colour);
    attributes.paragraphStyle = paragraph;
    return NSAttributedString(string, attributes);
}

NSParagraphStyle lineHeight(CGFloat minimum, CGFloat maximum,
                            NSTextAlignment alignment = NSTextAlignment::Natural,
                            NSLineBreakMode mode = NSLineBreakMode::ByWordWrapping) {
    NSParagraphStyle style;
    style.minimumLineHeight = minimum;
    style.maximumLineHeight = maximum;
    style.alignment = alignment;
    style.lineBreakMode = mode;
    return style;
}

// A zero constraint leaves width and height open, and zero lines means no line limit.
CGSize measure(const NSAttributedString& string, CGSize constraint = {0, 0}, int lines = 0) {
    return TextLayoutEngine::current().sizeThatFits(string, constraint, {lines});
}

// The text drawn into `rect` of a clear bitmap, at `scale`.
CGBitmap draw(const NSAttributedString& string, const CGRect& rect, CGSize canvas = {200, 100},
              CGFloat scale = 1, int lines = 0) {
    // The canvas is in points; its pixel size is the canvas times the scale, for example 200 by
    // 100 at scale 2 gives 400 by 200 pixels.
    CairoBitmapContext bitmap(canvas, scale);
    bitmap.context().drawAttributedString(string, rect, {lines});
    return bitmap.bitmap();
}

class TextRenderingTest : public testing::Test {
  protected:
    void SetUp() override { UIRenderer::install(); }
    void TearDown() override { TextLayoutEngine::install(nullptr); }
};

}  // namespace

// Width grows with added words while every line stays exactly 24 points high.
TEST_F(TextRenderingTest, MeasuringGrowsWithTheTextAndWrapsToTheWidth) {
    const auto style = lineHeight(24, 24);
    const CGSize word = measure(text("Watch", style));
    const CGSize words = measure(text("Watch now", style));
    EXPECT_GT(word.width, 30);
    EXPECT_GT(words.width, word.width + 20);
    EXPECT_EQ(24, word.height);
    EXPECT_EQ(24, words.height);

    const auto sentence = text("Watch the latest episode of the week", style);
    const CGSize wrapped = measure(sentence, {90, 0});
    EXPECT_LE(wrapped.width, 90);
    // At 90 points the sentence needs at least three lines of 24 points, and its height is always
    // a whole number of lines.
    EXPECT_GE(wrapped.height, 72);
    EXPECT_EQ(0, static_cast<int>(wrapped.height) % 24);
    // A limit of 2 lines caps the height at 2 x 24 = 48.
    EXPECT_EQ(48, measure(sentence, {90, 0}, 2).height);
    // A height of 30 holds one 24-point line but not two, so only one is counted.
    EXPECT_EQ(24, measure(sentence, {90, 30}).height);  // only one line fits the height
    EXPECT_EQ(CGSizeMake(0, 0), measure(text("", style)));
}

// The natural height of one 18-point line, used as the expected value where no limit applies.
TEST_F(TextRenderingTest, LineHeightsHoldBetweenTheParagraphsMinimumAndMaximum) {
    const CGFloat natural = measure(text("Line")).height;
    EXPECT_GT(natural, 18);
    EXPECT_LT(natural, 30);
    struct Case {
        CGFloat minimum;
        CGFloat maximum;
        CGFloat height;
    };
    // A zero maximum means no upper limit: 40 lifts the line to 40, while 10 is below the natural
    // height and leaves it unchanged; 0 to 15 caps it at 15.
    for (const Case c : {Case{0, 0, natural}, Case{30, 30, 30}, Case{0, 15, 15}, Case{40, 0, 40},
                         Case{10, 0, natural}}) {
        EXPECT_EQ(c.height, measure(text("Line", lineHeight(c.minimum, c.maximum))).height)
            << c.minimum << " to " << c.maximum;
        // Each line keeps the limited height, so two lines measure exactly twice one.
        EXPECT_EQ(2 * c.height,
                  measure(text("Line\nLine", lineHeight(c.minimum, c.maximum))).height);
    }
}

TEST_F(TextRenderingTest, FacesAreDrawnWithTheirMappedFamilies) {
    // The condensed face is visibly narrower than the geometric one at the same size.
    const std::string sample = "Latest episodes";
    const CGFloat geometric = measure(text(sample, {}, "Gilroy-Medium", 18)).width;
    const CGFloat condensed = measure(text(sample, {}, "HelveticaNeueLT-MediumCond", 18)).width;
    EXPECT_LT(condensed, geometric * 0.9);
}

// Drawn ink must stay inside the measured box scaled to pixels, with one pixel of slack for
// anti-aliasing at the edges.
TEST_F(TextRenderingTest, DrawnTextStaysInTheMeasuredBoxAtAnyScale) {
    const auto string = text("Up next", lineHeight(24, 24));
    const CGSize size = measure(string);
    for (CGFloat scale : {1.0, 2.0, 3.0}) {
        const CGBitmap pixels = draw(string, {{10, 10}, size}, {200, 100}, scale);
        const PixelBounds ink = inkBounds(pixels);
        ASSERT_FALSE(ink.empty()) << "scale " << scale;
        EXPECT_GE(ink.left, 10 * scale - 1);
        EXPECT_GE(ink.top, 10 * scale);
        EXPECT_LE(ink.right, (10 + size.width) * scale + 1);
        EXPECT_LE(ink.bottom, (10 + size.height) * scale + 1);
        // Glyphs fill most of the box's width: nothing was measured for text that is not drawn.
        EXPECT_GT(ink.right - ink.left, size.width * scale * 0.8);
    }
}

TEST_F(TextRenderingTest, AlignmentPlacesTheLineWithinTheRectangle) {
    const CGRect rect = {{0, 0}, {200, 30}};
    struct Case {
        NSTextAlignment alignment;
        int expectedCentre;
    };
    // -1 and -2 are markers for the left and right edge checks; 100 is the centre of the 200-wide
    // rectangle in pixels at scale 1.
    for (const Case c : {Case{NSTextAlignment::Natural, -1}, Case{NSTextAlignment::Center, 100},
                         Case{NSTextAlignment::Right, -2}}) {
        const PixelBounds ink =
            inkBounds(draw(text("Live", lineHeight(24, 24, c.alignment)), rect));
        ASSERT_FALSE(ink.empty());
        if (c.expectedCentre == -1) {
            EXPECT_LE(ink.left, 3);
        } else if (c.expectedCentre == -2) {
            EXPECT_GE(ink.right, 196);
        } else {
            EXPECT_NEAR(c.expectedCentre, (ink.left + ink.right) / 2, 2);
        }
    }
}

TEST_F(TextRenderingTest, TruncatingModesKeepOneLineWithinTheWidth) {
    const std::string longTitle = "The longest programme title anybody has ever broadcast";
    for (NSLineBreakMode mode :
         {NSLineBreakMode::ByTruncatingTail, NSLineBreakMode::ByTruncatingHead,
          NSLineBreakMode::ByTruncatingMiddle}) {
        const auto string = text(longTitle, lineHeight(24, 24, NSTextAlignment::Natural, mode));
        // Measured with a one-line limit in 120 points, so each mode must truncate with an
        // ellipsis rather than wrap.
        const CGSize size = measure(string, {120, 0}, 1);
        EXPECT_LE(size.width, 120);
        EXPECT_GT(size.width, 80);  // filled up to the ellipsis, not cut at a word
        EXPECT_EQ(24, size.height);
        // Drawn with the same one-line limit into a 120 by 24 box; ink may exceed the width by one
        // pixel of anti-aliasing.
        const PixelBounds ink = inkBounds(draw(string, {{0, 0}, {120, 24}}, {200, 100}, 1, 1));
        EXPECT_LE(ink.right, 121);
        EXPECT_LE(ink.bottom, 24);
    }
}

TEST_F(TextRenderingTest, ColoursShadowsAndClearTextDrawAsAsked) {
    const CGRect rect = {{0, 0}, {200, 30}};
    const auto pink = UIColor::colorWithRed(1, 0, 79.0 / 255, 1);
    const CGBitmap plain = draw(text("MMMM", {}, "Gilroy-SemiBold", 24, pink), rect);
    // More than 50 pixels exactly 255, 0, 79 shows the glyph interiors are filled with the asked
    // colour, not blended.
    EXPECT_GT(countPixels(plain, [](Pixel p) { return p == Pixel{255, 0, 79, 255}; }), 50);

    // Reuses the attributes of the plain white string so the shadow is the only difference from
    // the unshadowed draw below.
    NSTextAttributes attributes = text("MMMM", {}, "Gilroy-SemiBold", 24).runs()[0].attributes;
    attributes.shadow = NSShadow{UIColor::blackColor()->colorWithAlphaComponent(0.8), {2, 2}, 1};
    const CGBitmap shadowed = draw(NSAttributedString("MMMM", attributes), rect);
    // Opaque pixels with little red can come only from the black shadow, since the text itself is
    // white.
    EXPECT_GT(countPixels(shadowed, [](Pixel p) { return p.alpha > 100 && p.red < 60; }), 30);
    const CGBitmap unshadowed = draw(text("MMMM", {}, "Gilroy-SemiBold", 24), rect);
    // Without a shadow, white text on a clear bitmap leaves no such dark pixels.
    EXPECT_EQ(0, countPixels(unshadowed, [](Pixel p) { return p.alpha > 100 && p.red < 60; }));

    const CGBitmap clear =
        draw(text("MMMM", {}, "Gilroy-SemiBold", 24, UIColor::clearColor()), rect);
    EXPECT_TRUE(inkBounds(clear, 0).empty());
}

TEST_F(TextRenderingTest, AFaceMappedToAMissingFamilyStillDraws) {
    // Maps a face name to a family that is not installed, so the engine must fall back to some
    // font that is.
    UIFontFaceRegistry::shared().registerFace("Missing-Regular",
                                              {"Missing", "No Such Family Installed", 400, false});
    const auto string = text("Still here", {}, "Missing-Regular", 18);
    const CGSize size = measure(string);
    // The registry is reset straight after measuring so the mapping does not outlast this test.
    UIFontFaceRegistry::shared().reset();
    EXPECT_GT(size.width, 40);
    EXPECT_GT(size.height, 15);
    EXPECT_FALSE(inkBounds(draw(string, {{0, 0}, size})).empty());
}

TEST_F(TextRenderingTest, TextIsDrawnFromTheAppsFontsNotEveryInstalledOne) {
    // The machine has DejaVu Serif and Noto Serif, but the app's fonts leave serifs out: a face
    // mapped to the one is drawn as the generic serif is, from what the app does have.
    auto& registry = UIFontFaceRegistry::shared();
    // DejaVu Serif is named directly while serif is the generic family; the app's fonts are
    // expected to resolve both to the same font.
    registry.registerFace("DejaVu-Regular", {"DejaVu", "DejaVu Serif", 400, false});
    registry.registerFace("Serif-Regular", {"Serif", "serif", 400, false});
    const CGBitmap dejaVu = draw(text("Hamburg", {}, "DejaVu-Regular", 24), {{0, 0}, {200, 100}});
    const CGBitmap serif = draw(text("Hamburg", {}, "Serif-Regular", 24), {{0, 0}, {200, 100}});
    registry.reset();
    EXPECT_FALSE(inkBounds(serif, 0).empty());
    // Identical pixels show the named family was not taken from the machine's other installed
    // fonts.
    EXPECT_EQ(dejaVu.pixels, serif.pixels);
}

// With a fixed line height of 30 and width 120 the sentence spans at least three lines, so every
// line's characters are checked.
TEST_F(TextRenderingTest, AFingerFindsTheCharacterUnderItOnEveryLine) {
    const auto sentence = text("Watch the latest episode of the week", lineHeight(30, 30));
    const TextLayoutEngine& engine = TextLayoutEngine::current();
    const CGSize constraint = {120, 0};
    ASSERT_GE(measure(sentence, constraint).height, 90);
    // Each letter's box, handed back as a point, finds that letter again.
    for (std::size_t index = 0; index < sentence.length(); ++index) {
        // Spaces are skipped, since only visible letters are checked to have a box at least 2
        // points wide.
        if (sentence.string()[index] == ' ') {
            continue;
        }
        SCOPED_TRACE(index);
        const auto box = engine.characterRect(sentence, constraint, {}, index);
        ASSERT_TRUE(box);
        EXPECT_GT(box->size.width, 2);
        EXPECT_EQ(box->size.height, 30);
        // The centre of a character's box, handed back as a point, must give that same index.
        EXPECT_EQ(engine.characterIndexAtPoint(sentence, constraint, {},
                                               {CGRectGetMidX(*box), CGRectGetMidY(*box)}),
                  index);
    }
    // Beside a line's glyphs and below the last line there is no character.
    EXPECT_EQ(engine.characterIndexAtPoint(sentence, constraint, {}, {119, 5}), std::nullopt);
    // A point far below the last line and an index past the string's 36 characters both give no
    // result.
    EXPECT_EQ(engine.characterIndexAtPoint(sentence, constraint, {}, {5, 500}), std::nullopt);
    EXPECT_EQ(engine.characterRect(sentence, constraint, {}, 500), std::nullopt);
}

TEST_F(TextRenderingTest, CharactersTheFaceLacksAreDrawnFromAnotherInstalledFont) {
    struct Case {
        const char* text;
        std::size_t glyphs;  // at least, as separate runs of ink
        bool missing;
    };
    // Inter has none of these; the machine's Noto fonts have all but the last, a code point no
    // font has.
    for (const auto& c : {Case{"東京", 2, false}, Case{"한국", 2, false}, Case{"ไทย", 2, false},
                          Case{"ישראל", 4, false}, Case{"مرحبا", 2, false}, Case{"नमस्ते", 1, false},
                          Case{"བོད", 1, false}, Case{"\U0010FFFD", 1, true}}) {
        SCOPED_TRACE(c.text);
        // Drawn at scale 2 into a 200 by 100 canvas, so ink is searched over its 400 by 200
        // pixels.
        const CGBitmap bitmap = draw(text(c.text), {{10, 10}, {180, 60}}, {200, 100}, 2);
        const auto boxes = inkBoxes(bitmap, 0, 0, 400, 200);
        EXPECT_GE(boxes.size(), c.glyphs);
        // Only the code point no font has may show the missing-glyph box; the others must draw
        // real glyphs from another installed font.
        EXPECT_EQ(holdsMissingGlyphBox(bitmap, boxes), c.missing);
    }
}
