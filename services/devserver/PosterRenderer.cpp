#include "services/devserver/PosterRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <pango/pangocairo.h>

namespace lumora::devserver {

namespace {

// The charcoal the app shows behind images while they load.
constexpr Colour kCharcoal = Colour::hex(0x202020);
constexpr Colour kWhite = Colour::hex(0xffffff);
// Text smaller than this is not worth drawing: the image stays a colour field.
constexpr double kSmallestText = 8;

template <typename T, auto release>
struct Releaser {
    void operator()(T* object) const { release(object); }
};
using Context = std::unique_ptr<cairo_t, Releaser<cairo_t, cairo_destroy>>;
using Pattern = std::unique_ptr<cairo_pattern_t, Releaser<cairo_pattern_t, cairo_pattern_destroy>>;
using FontDescription =
    std::unique_ptr<PangoFontDescription,
                    Releaser<PangoFontDescription, pango_font_description_free>>;
using Attributes = std::unique_ptr<PangoAttrList, Releaser<PangoAttrList, pango_attr_list_unref>>;
using GObjectRelease = Releaser<void, g_object_unref>;
using Layout = std::unique_ptr<PangoLayout, GObjectRelease>;
using PangoContextPointer = std::unique_ptr<PangoContext, GObjectRelease>;

// Pango's objects, font maps included, are not to be shared between threads.
PangoFontMap* threadFontMap() {
    thread_local const std::unique_ptr<PangoFontMap, GObjectRelease> fontMap(
        pango_cairo_font_map_new());
    return fontMap.get();
}

// A small, fixed sequence of numbers from the artwork's seed (splitmix64).
class Sequence {
  public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    // Uniform in [low, high).
    double between(double low, double high) {
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return low + (high - low) * static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    }

  private:
    std::uint64_t state_;
};

void setColour(cairo_t* cr, Colour colour, double alpha = 1) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

void addStop(cairo_pattern_t* pattern, double offset, Colour colour, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.red, colour.green, colour.blue,
                                      alpha);
}

// Paints the whole image through `pattern` (taken over) in `colour`, at the (offset, alpha)
// stops given.
void paintThrough(cairo_t* cr, cairo_pattern_t* pattern, Colour colour,
                  std::initializer_list<std::pair<double, double>> stops) {
    const Pattern owned(pattern);
    for (const auto& [offset, alpha] : stops) {
        addStop(pattern, offset, colour, alpha);
    }
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
}

struct TextStyle {
    const char* family;
    PangoWeight weight;
    // In ems.
    double letterSpacing = 0;
    bool uppercase = false;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    int maxLines = 1;
};

// True when every line but the first starts where the text may break between words: pango
// breaks inside a word that is wider than the line on its own.
bool breaksBetweenWords(PangoLayout* layout) {
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    const char* text = pango_layout_get_text(layout);
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        const auto start = static_cast<PangoLayoutLine*>(line->data)->start_index;
        const auto offset = g_utf8_pointer_to_offset(text, text + start);
        if (start > 0 && (offset >= count || !attributes[offset].is_line_break)) {
            return false;
        }
    }
    return true;
}

Layout layoutText(PangoContext* context, const std::string& text, const TextStyle& style,
                  double size, double width) {
    Layout layout(pango_layout_new(context));
    FontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), style.family);
    pango_font_description_set_weight(font.get(), style.weight);
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    Attributes attributes(pango_attr_list_new());
    if (style.letterSpacing > 0) {
        pango_attr_list_insert(attributes.get(), pango_attr_letter_spacing_new(static_cast<int>(
                                                     size * style.letterSpacing * PANGO_SCALE)));
    }
    if (style.uppercase) {
        pango_attr_list_insert(attributes.get(),
                               pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE));
    }
    pango_layout_set_attributes(layout.get(), attributes.get());
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout.get(), style.alignment);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

struct FittedText {
    Layout layout;
    double fontSize;
    // The layout's extent in pixels.
    double width;
    double height;
};

// `text` at the largest size from `size` down to `smallest` that fits the box whole: no word
// cut, no line past the style's most.
std::optional<FittedText> fitText(PangoContext* context, const std::string& text,
                                  const TextStyle& style, double size, double boxWidth,
                                  double boxHeight, double smallest = kSmallestText) {
    for (; size >= smallest; size *= 0.92) {
        auto layout = layoutText(context, text, style, size, boxWidth);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
        const int left = std::min(ink.x, logical.x);
        const int right = std::max(ink.x + ink.width, logical.x + logical.width);
        const int top = std::min(ink.y, logical.y);
        const int bottom = std::max(ink.y + ink.height, logical.y + logical.height);
        if (left >= 0 && right <= boxWidth && bottom - top <= boxHeight &&
            pango_layout_get_line_count(layout.get()) <= style.maxLines &&
            breaksBetweenWords(layout.get())) {
            return FittedText{std::move(layout), size, static_cast<double>(right),
                              static_cast<double>(bottom)};
        }
    }
    return std::nullopt;
}

// The first of `texts` that fits near `size`; the last one may shrink as far as is legible.
std::optional<FittedText> fitFirst(PangoContext* context, const std::vector<std::string>& texts,
                                   const TextStyle& style, double size, double boxWidth,
                                   double boxHeight) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const bool last = index + 1 == texts.size();
        if (auto fitted = fitText(context, texts[index], style, size, boxWidth, boxHeight,
                                  last ? kSmallestText : std::max(kSmallestText, size * 0.8))) {
            return fitted;
        }
    }
    return std::nullopt;
}

// Text with a soft shadow under it, so it reads over the lighter parts of the art.
void drawText(cairo_t* cr, PangoLayout* layout, double x, double y, Colour colour,
              double shadowOffset) {
    cairo_move_to(cr, x, y + shadowOffset);
    setColour(cr, Colour{}, 0.45);
    pango_cairo_show_layout(cr, layout);
    cairo_move_to(cr, x, y);
    setColour(cr, colour);
    pango_cairo_show_layout(cr, layout);
}

void drawRings(cairo_t* cr, double x, double y, double step) {
    for (int ring = 1; ring <= 5; ++ring) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, step * ring, 0, 2 * M_PI);
        setColour(cr, kWhite, 0.09 - ring * 0.012);
        cairo_stroke(cr);
    }
}

// Soft shafts of light falling across the image.
void drawBeams(cairo_t* cr, Sequence& sequence, double width, double height) {
    const double diagonal = std::hypot(width, height);
    cairo_save(cr);
    cairo_translate(cr, width * sequence.between(0.5, 0.8), 0);
    cairo_rotate(cr, sequence.between(0.35, 0.6));
    for (int beam = 0; beam < 3; ++beam) {
        const double left = diagonal * (beam * 0.16 - 0.3 + sequence.between(0, 0.05));
        const double beamWidth = diagonal * sequence.between(0.04, 0.12);
        Pattern light(cairo_pattern_create_linear(left, 0, left + beamWidth, 0));
        addStop(light.get(), 0, kWhite, 0);
        addStop(light.get(), 0.5, kWhite, sequence.between(0.04, 0.08));
        addStop(light.get(), 1, kWhite, 0);
        cairo_rectangle(cr, left, -diagonal, beamWidth, 3 * diagonal);
        cairo_set_source(cr, light.get());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A dark gradient in the genre's colours with soft glows, faint rings or shafts of light, and
// a shade where the text goes.
void drawGround(cairo_t* cr, const Artwork& artwork, double width, double height) {
    const auto& palette = artwork.palette;
    Sequence sequence(artwork.seed);
    const double shortSide = std::min(width, height);
    const double diagonal = std::hypot(width, height);

    Pattern ground(cairo_pattern_create_linear(0, 0, width * 0.6, height));
    addStop(ground.get(), 0, palette.ground, 1);
    addStop(ground.get(), 1, palette.deep, 1);
    cairo_set_source(cr, ground.get());
    cairo_paint(cr);

    const double glowX = width * sequence.between(0.55, 0.9);
    const double glowY = height * sequence.between(0.1, 0.45);
    const double glowRadius = diagonal * sequence.between(0.4, 0.6);
    paintThrough(cr, cairo_pattern_create_radial(glowX, glowY, 0, glowX, glowY, glowRadius),
                 palette.glow, {{0, 0.8}, {0.45, 0.25}, {1, 0}});

    const double echoX = width * sequence.between(0.0, 0.35);
    const double echoY = height * sequence.between(0.7, 1.0);
    const double echoRadius = diagonal * sequence.between(0.2, 0.35);
    paintThrough(cr, cairo_pattern_create_radial(echoX, echoY, 0, echoX, echoY, echoRadius),
                 palette.glow, {{0, 0.3}, {1, 0}});

    // Fine lines only where they come out as lines, not as noise.
    if (shortSide >= 48) {
        cairo_set_line_width(cr, std::max(1.0, shortSide * 0.004));
        if (sequence.between(0, 1) < 0.5) {
            drawRings(cr, glowX, glowY, diagonal * sequence.between(0.07, 0.1));
        } else {
            drawBeams(cr, sequence, width, height);
        }
    }

    paintThrough(cr, cairo_pattern_create_linear(0, height * 0.35, 0, height), Colour{},
                 {{0, 0}, {1, 0.72}});
}

// The label and title, bottom left (centred on a portrait poster); a wide hero keeps them to
// its left part. Without a title the label sits top left, clear of the app's own title band and
// of the buttons in the top right corner.
void drawPosterText(cairo_t* cr, PangoContext* context, const Artwork& artwork, double width,
                    double height) {
    const double shortSide = std::min(width, height);
    const bool portrait = height > width * 1.1;
    const bool wide = width >= height * 2.2;
    const double pad = std::max(3.0, std::round(shortSide * 0.07));
    const double boxWidth = wide ? width * 0.55 : width - 2 * pad;
    const auto alignment = portrait ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT;

    std::optional<FittedText> title;
    if (!artwork.title.empty()) {
        const TextStyle style{"Inter Display", PANGO_WEIGHT_BOLD, 0, false, alignment, 3};
        const double size =
            portrait ? std::min(height * 0.1, width * 0.14) : std::min(height * 0.16, width * 0.11);
        title = fitText(context, artwork.title, style, size, boxWidth,
                        height * (portrait ? 0.34 : 0.42));
    }
    const TextStyle labelStyle{"Inter", PANGO_WEIGHT_SEMIBOLD, 0.12, true, alignment, 1};
    const double labelSize = std::min(shortSide * 0.06, title ? title->fontSize * 0.4 : shortSide);
    // Alone at the top, the label keeps clear of the buttons screens put in the top right corner.
    const double labelWidth = title ? boxWidth : std::min(boxWidth, width * 0.6);
    const auto label =
        fitFirst(context, artwork.labels, labelStyle, labelSize, labelWidth, height * 0.2);

    if (!title) {
        if (label && artwork.title.empty()) {
            drawText(cr, label->layout.get(), pad, pad, artwork.palette.accent, 1);
        }
        return;
    }
    const double titleY = height - pad - title->height;
    drawText(cr, title->layout.get(), pad, titleY, kWhite, std::max(1.0, title->fontSize * 0.03));
    if (label) {
        const double labelY = titleY - label->height - label->fontSize * 0.3;
        drawText(cr, label->layout.get(), pad, labelY, artwork.palette.accent, 1);
    }
}

// The channel's name on one line, its first word white and the rest in the channel's colour;
// too small for that, a rounded tile in that colour with the name's initial.
void drawWordmark(cairo_t* cr, PangoContext* context, const Artwork& artwork, double width,
                  double height) {
    const double pad = std::round(std::min(width, height) * 0.08);
    const TextStyle style{"Inter Display", PANGO_WEIGHT_HEAVY, 0, false, PANGO_ALIGN_CENTER, 1};
    auto wordmark =
        fitText(context, artwork.title, style, height * 0.6, width - 2 * pad, height - 2 * pad);
    if (wordmark) {
        const auto space = artwork.title.find(' ');
        if (space != std::string::npos) {
            const Attributes attributes(
                pango_attr_list_copy(pango_layout_get_attributes(wordmark->layout.get())));
            auto* colour = pango_attr_foreground_new(
                static_cast<guint16>(artwork.palette.accent.red * 65535),
                static_cast<guint16>(artwork.palette.accent.green * 65535),
                static_cast<guint16>(artwork.palette.accent.blue * 65535));
            colour->start_index = static_cast<guint>(space + 1);
            pango_attr_list_insert(attributes.get(), colour);
            pango_layout_set_attributes(wordmark->layout.get(), attributes.get());
        }
        cairo_move_to(cr, pad, (height - wordmark->height) / 2);
        setColour(cr, kWhite);
        pango_cairo_show_layout(cr, wordmark->layout.get());
        return;
    }
    const double side = std::min(width, height) - 2 * pad;
    const double left = (width - side) / 2;
    const double top = (height - side) / 2;
    const double radius = side * 0.22;
    cairo_new_sub_path(cr);
    cairo_arc(cr, left + side - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, left + side - radius, top + side - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, left + radius, top + side - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    setColour(cr, artwork.palette.accent);
    cairo_fill(cr);
    if (artwork.title.empty()) {
        return;
    }
    const auto initial = artwork.title.substr(
        0,
        static_cast<std::size_t>(g_utf8_next_char(artwork.title.c_str()) - artwork.title.c_str()));
    if (auto letter = fitText(context, initial, style, side * 0.7, side, side)) {
        cairo_move_to(cr, left, top + (side - letter->height) / 2);
        setColour(cr, kWhite);
        pango_cairo_show_layout(cr, letter->layout.get());
    }
}

}  // namespace

Surface PosterRenderer::render(const Artwork& artwork, ImageSize size, bool opaque) {
    Surface surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                               size.width, size.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("no memory for an image of that size");
    }
    Context cr(cairo_create(surface.get()));
    PangoContextPointer context(pango_font_map_create_context(threadFontMap()));
    // Outlines drawn exactly at any size: hinting would move glyphs as the size steps down.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    pango_cairo_update_context(cr.get(), context.get());

    const double width = size.width;
    const double height = size.height;
    const bool hasRoomForText = std::min(width, height) >= 24;
    if (artwork.style == Artwork::Style::Wordmark) {
        if (opaque) {
            setColour(cr.get(), kCharcoal);
            cairo_paint(cr.get());
        }
        drawWordmark(cr.get(), context.get(), artwork, width, height);
    } else {
        drawGround(cr.get(), artwork, width, height);
        if (hasRoomForText) {
            drawPosterText(cr.get(), context.get(), artwork, width, height);
        }
    }
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace lumora::devserver
