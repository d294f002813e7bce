/*
 * Checks that poster and wordmark artwork keeps its drawn text inside the image. Each artwork is
 * rendered twice, once with its title and labels and once with both cleared, and the two pixel
 * buffers are compared. compare finds every pixel that differs and the box around those pixels, so
 * the box is exactly where text landed. One test walks a table of titles, styles and sizes,
 * including sizes where no text should appear at all. The other checks that labels without a title
 * stay in the top quarter of the image.
 */
#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "services/devserver/PosterRenderer.h"

using lumora::devserver::Artwork;
using lumora::devserver::ImageSize;
using lumora::devserver::paletteForGenre;
using lumora::devserver::PosterRenderer;
using lumora::devserver::wordmarkAccent;
using testing::Eq;
using testing::Ge;
using testing::Gt;
using testing::Le;

namespace {

// Where two drawings of one size differ, and in how many pixels.
struct Difference {
    // Number of pixels that differ; zero means the two drawings are identical.
    int count = 0;
    // Inclusive bounds of the differing pixels; they mean something only when count is above zero.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Reads both surfaces as rows of 32-bit pixels and compares them word for word. Width, height and
// stride are taken from a alone, so b must be an image of the same size and layout.
Difference compare(cairo_surface_t* a, cairo_surface_t* b) {
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    // The box starts inverted, with left past the last column and right before the first, so the
    // first differing pixel sets all four sides. With no difference it stays inverted; at 480x270
    // that is left 480 and right -1.
    Difference difference{.left = width, .top = height, .right = -1, .bottom = -1};
    for (int y = 0; y < height; ++y) {
        // Rows are found through the stride, which may be larger than width times four, and only
        // width pixels are read, so row padding is never compared.
        const auto* rowA =
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + y * stride);
        const auto* rowB =
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + y * stride);
        for (int x = 0; x < width; ++x) {
            if (rowA[x] != rowB[x]) {
                ++difference.count;
                difference.left = std::min(difference.left, x);
                difference.right = std::max(difference.right, x);
                difference.top = std::min(difference.top, y);
                difference.bottom = std::max(difference.bottom, y);
            }
        }
    }
    return difference;
}

// The text of an image is what differs from the same image drawn without any: it must keep off
// every edge, however long the title and however small the image.
TEST(PosterRendererTest, TextShrinksOrWrapsToStayInsideTheImage) {
    const auto wordy =
        "A Title That Goes On and On Far Beyond Any Programme Name Anyone Would Choose";
    const auto longWord = "Supercalifragilisticexpialidociously";
    struct Case {
        Artwork::Style style;
        const char* title;
        int width;
        int height;
        bool drawn;
    } cases[] = {
        {Artwork::Style::Poster, "Harbour Lights", 480, 270, true},
        {Artwork::Style::Poster, "Harbour Lights", 300, 450, true},
        {Artwork::Style::Poster, "Harbour Lights", 1242, 400, true},
        {Artwork::Style::Poster, wordy, 320, 180, true},
        {Artwork::Style::Poster, wordy, 200, 300, true},
        {Artwork::Style::Poster, longWord, 480, 270, true},
        {Artwork::Style::Poster, longWord, 90, 160, false},
        {Artwork::Style::Poster, "Harbour Lights", 40, 30, false},
        {Artwork::Style::Poster, "Harbour Lights", 16, 16, false},
        {Artwork::Style::Wordmark, "Vela One", 240, 80, true},
        {Artwork::Style::Wordmark, "Vela Documentaries and Factual", 120, 40, true},
        {Artwork::Style::Wordmark, "Vela One", 16, 16, true},
    };
    // Each case renders with and without text at the same size; where labels the case in failure
    // messages.
    for (const auto& c : cases) {
        const auto where = fmt::format("\"{}\" at {}x{}", c.title, c.width, c.height);
        Artwork withText{.style = c.style,
                         .title = c.title,
                         .labels = {"S1 E2 \u00b7 Harbour Lights", "S1 E2"},
                         .palette = paletteForGenre("drama"),
                         .seed = 7};
        withText.palette.accent = wordmarkAccent(0);
        // The copy keeps style, palette, accent and seed, so any pixel that differs comes from the
        // title or labels alone.
        Artwork without = withText;
        without.title.clear();
        without.labels.clear();
        const ImageSize size{c.width, c.height};
        const auto drawn = PosterRenderer::render(withText, size, true);
        const auto ground = PosterRenderer::render(without, size, true);
        const auto difference = compare(drawn.get(), ground.get());
        // Cases marked as not drawn expect the renderer to leave the text out entirely. Examples
        // are the long word at 90x160 and any poster title at 40x30 or 16x16.
        if (!c.drawn) {
            EXPECT_THAT(difference.count, Eq(0)) << where;
            continue;
        }
        EXPECT_THAT(difference.count, Gt(0)) << where;
        // The text must leave at least one pixel of margin on every side. At 480 wide, for
        // instance, the rightmost text column may be at most 478, one short of the last column
        // 479.
        EXPECT_THAT(difference.left, Ge(1)) << where;
        EXPECT_THAT(difference.top, Ge(1)) << where;
        EXPECT_THAT(difference.right, Le(c.width - 2)) << where;
        EXPECT_THAT(difference.bottom, Le(c.height - 2)) << where;
    }
}

TEST(PosterRendererTest, WithoutATitleTheLabelKeepsToTheTop) {
    // The app lays its own title band over the bottom of such an image.
    const Artwork labelled{
        .labels = {"Drama \u00b7 Vela One"}, .palette = paletteForGenre("drama"), .seed = 3};
    // Same palette and seed without labels, so the difference is the label alone.
    const Artwork bare{.palette = paletteForGenre("drama"), .seed = 3};
    const ImageSize size{480, 270};
    const auto difference = compare(PosterRenderer::render(labelled, size, true).get(),
                                    PosterRenderer::render(bare, size, true).get());
    EXPECT_THAT(difference.count, Gt(0));
    // The label must end within the top quarter of the rows; 270 / 4 is 67 by integer division.
    EXPECT_THAT(difference.bottom, Le(270 / 4));
}

}  // namespace
