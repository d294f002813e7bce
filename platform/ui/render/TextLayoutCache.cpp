/*
 * Caches pango layouts under a byte-string key of everything that shapes them, and pango drawing
 * contexts under the cairo transform and font options. measuredLayout uses the shared measuring
 * context with the prefix "measure". drawnLayout finds or makes a context for the cairo target and
 * uses its "draw" key. Both go through _layoutFor, which appends the text, runs, bounds and
 * options to that prefix and hashes the result. It then returns the kept layout or lays the text
 * out afresh and inserts it, weighed by its estimated bytes.
 */
#include "platform/ui/render/TextLayoutCache.h"

#include <functional>
#include <type_traits>

#include <pango/pangocairo.h>

namespace {

// Drawing contexts kept at once: one per scale drawn at, and a few for transforms in motion.
constexpr std::size_t kKeptContexts = 16;

template <class T>
void append(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void append(std::string& key, const std::string& text) {
    // The length prefix keeps neighbouring strings apart: "ab" then "c" and "a" then "bc" give
    // different keys.
    append(key, text.size());
    key += text;
}

void append(std::string& key, const std::shared_ptr<UIColor>& colour) {
    // A presence flag comes first, so a missing colour and a colour whose bytes follow never share
    // a key.
    append(key, colour != nullptr);
    if (colour) {
        append(key, colour->rgba());
    }
}

void append(std::string& key, const std::shared_ptr<UIFont>& font) {
    // The key holds the face and size drawnFont gives, not the font object. Different font objects
    // with the same drawn family, weight, italic and size share layouts.
    const auto drawn = PangoTextLayout::drawnFont(font);
    append(key, drawn->face().drawingFamily);
    append(key, drawn->face().weight);
    append(key, drawn->face().italic);
    append(key, drawn->pointSize());
}

void append(std::string& key, const std::optional<NSParagraphStyle>& style) {
    append(key, style.has_value());
    if (style) {
        append(key, style->minimumLineHeight);
        append(key, style->maximumLineHeight);
        append(key, style->lineSpacing);
        append(key, style->alignment);
        append(key, style->lineBreakMode);
    }
}

void append(std::string& key, const std::optional<NSShadow>& shadow) {
    append(key, shadow.has_value());
    if (shadow) {
        append(key, shadow->shadowColor);
        append(key, shadow->shadowOffset.width);
        append(key, shadow->shadowOffset.height);
        append(key, shadow->shadowBlurRadius);
    }
}

// Everything that decides the lines and how they are drawn.
std::string layoutKey(std::string contextKey, const NSAttributedString& text, CGSize bounds,
                      const TextLayoutOptions& options) {
    // The context key leads, so a measured and a drawn layout of the same text never collide.
    std::string key = std::move(contextKey);
    append(key, text.string());
    for (const auto& run : text.runs()) {
        append(key, run.range.location);
        append(key, run.range.length);
        append(key, run.attributes.font);
        append(key, run.attributes.foregroundColor);
        append(key, run.attributes.paragraphStyle);
        append(key, run.attributes.shadow);
    }
    append(key, bounds.width);
    append(key, bounds.height);
    append(key, options.numberOfLines);
    append(key, options.lineBreakMode);
    return key;
}

// What a context made for `cairo` depends on: the linear part of the transform (pango drops the
// translation) and the target's font options.
std::string drawingContextKey(cairo_t* cairo) {
    cairo_matrix_t matrix;
    // Only the four linear entries go into the key. A label drawn at another position on the same
    // scale reuses its context.
    cairo_get_matrix(cairo, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cairo), options);
    std::string key = "draw";
    append(key, matrix.xx);
    append(key, matrix.yx);
    append(key, matrix.xy);
    append(key, matrix.yy);
    append(key, cairo_font_options_hash(options));
    // The options are only needed for their hash, so they are destroyed before returning.
    cairo_font_options_destroy(options);
    return key;
}

}  // namespace

TextLayoutCache& TextLayoutCache::shared() {
    static TextLayoutCache cache;
    return cache;
}

TextLayoutCache::TextLayoutCache(std::size_t budgetBytes)
    : layouts_(budgetBytes), contexts_(kKeptContexts) {}

std::shared_ptr<const PangoTextLayout> TextLayoutCache::measuredLayout(
    const NSAttributedString& text, CGSize bounds, const TextLayoutOptions& options) {
    return _layoutFor(PangoTextLayout::measuringContext(), "measure", text, bounds, options);
}

std::shared_ptr<const PangoTextLayout> TextLayoutCache::drawnLayout(
    cairo_t* cairo, const NSAttributedString& text, CGSize bounds,
    const TextLayoutOptions& options) {
    std::string contextKey = drawingContextKey(cairo);
    PangoContext* context = nullptr;
    // Each context is inserted with weight 1 into a cache built with budget kKeptContexts, so at
    // most that many are kept by count.
    if (const auto* kept = contexts_.find(contextKey)) {
        context = kept->get();
    } else {
        auto made = PangoTextLayout::contextFor(cairo);
        // The raw pointer is taken before the move, after which `made` is empty.
        context = made.get();
        contexts_.insert(contextKey, std::move(made), 1);
    }
    return _layoutFor(context, std::move(contextKey), text, bounds, options);
}

std::shared_ptr<const PangoTextLayout> TextLayoutCache::_layoutFor(
    PangoContext* context, std::string contextKey, const NSAttributedString& text, CGSize bounds,
    const TextLayoutOptions& options) {
    std::string key = layoutKey(std::move(contextKey), text, bounds, options);
    const std::size_t hash = std::hash<std::string>{}(key);
    // The hash goes first in the pair, so unequal keys usually differ at that first member.
    Key full{hash, std::move(key)};
    if (const auto* kept = layouts_.find(full)) {
        return *kept;
    }
    auto layout = std::make_shared<const PangoTextLayout>(context, text, bounds, options);
    // The layout's own size estimate is its weight against the byte budget.
    layouts_.insert(full, layout, layout->estimatedBytes());
    return layout;
}

void TextLayoutCache::removeAll() {
    // Layouts already handed out are shared pointers and stay usable after this.
    layouts_.removeAll();
    contexts_.removeAll();
}
