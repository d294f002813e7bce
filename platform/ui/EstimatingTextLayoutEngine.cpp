/*
 * Estimates text layout without font metrics. Every character is half its run's point size wide,
 * and each run gives its characters a line height of 1.2 times that size, clamped by the paragraph
 * style. glyphsOf turns the attributed string into glyphs, one per character, and linesOf breaks
 * them into lines against the constraint and the line limit. sizeThatFits, characterIndexAtPoint
 * and characterRect rebuild those lines on each call and walk them. caretX alone skips line
 * breaking and sums widths along one row.
 */
#include "platform/ui/EstimatingTextLayoutEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat defaultFontSize = 17;

struct Glyph {
    char32_t character;
    std::size_t index;  // of its first byte
    // Half the run's point size, whatever the character.
    CGFloat width;
    // A line takes the tallest of its glyphs' values.
    CGFloat lineHeight;
};

struct Line {
    std::vector<Glyph> glyphs;
    // Sum of its glyph widths; linesOf wraps only when this is above zero, so a glyph wider than
    // the limit still gets a line of its own.
    CGFloat width = 0;
    CGFloat height = 0;
};

// One entry per character (UTF-8 continuation bytes are skipped).
std::vector<Glyph> glyphsOf(const NSAttributedString& text) {
    std::vector<Glyph> glyphs;
    for (const auto& run : text.runs()) {
        const CGFloat size =
            run.attributes.font ? run.attributes.font->pointSize() : defaultFontSize;
        // The minimum is applied first, then a positive maximum, so a maximum below the minimum
        // wins; e.g. size 10 gives 12, raised to 14 by a minimum of 14 or cut to 11 by a maximum
        // of 11.
        CGFloat lineHeight = size * 1.2;
        if (const auto& style = run.attributes.paragraphStyle) {
            lineHeight = std::max(lineHeight, style->minimumLineHeight);
            if (style->maximumLineHeight > 0) {
                lineHeight = std::min(lineHeight, style->maximumLineHeight);
            }
        }
        // The range indexes bytes of the UTF-8 string; a byte of the form 10xxxxxx continues the
        // previous character, so only lead and ASCII bytes become glyphs and index stays the byte
        // offset that callers pass back.
        for (std::size_t i = run.range.location; i < NSMaxRange(run.range); ++i) {
            const auto byte = static_cast<unsigned char>(text.string()[i]);
            if ((byte & 0xC0) != 0x80) {
                glyphs.push_back({byte, i, size / 2, lineHeight});
            }
        }
    }
    return glyphs;
}

// The lines that fit: characters fill a line until the next would pass the width.
std::vector<Line> linesOf(const NSAttributedString& text, CGSize constraint,
                          const TextLayoutOptions& options) {
    // A zero or negative dimension means no limit.
    const CGFloat maxWidth = constraint.width > 0 ? constraint.width : INFINITY;
    const CGFloat maxHeight = constraint.height > 0 ? constraint.height : INFINITY;
    std::vector<Line> lines;
    CGFloat height = 0;
    Line line;
    bool limited = false;
    // Closes the current line, unless the line limit is already reached or its height would pass
    // maxHeight; then limited stops all further layout and this line is dropped.
    const auto endLine = [&] {
        if ((options.numberOfLines > 0 &&
             static_cast<int>(lines.size()) == options.numberOfLines) ||
            height + line.height > maxHeight) {
            limited = true;
            return;
        }
        height += line.height;
        lines.push_back(std::move(line));
        line = Line{};
    };
    for (const Glyph& glyph : glyphsOf(text)) {
        if (limited) {
            break;
        }
        // A newline ends the line without being stored as a glyph, but its height counts, so an
        // empty line still takes up the newline's height.
        if (glyph.character == '\n') {
            line.height = std::max(line.height, glyph.lineHeight);
            endLine();
            continue;
        }
        // Wraps before a glyph that would overflow; e.g. at width 20 with glyphs 8.5 wide two fit
        // (17) and the third (25.5) starts a new line.
        if (line.width > 0 && line.width + glyph.width > maxWidth) {
            endLine();
        }
        line.glyphs.push_back(glyph);
        line.width += glyph.width;
        line.height = std::max(line.height, glyph.lineHeight);
    }
    // Keeps the trailing partial line; a text ending in a newline adds no empty line after it.
    if (!limited && line.width > 0) {
        endLine();
    }
    return lines;
}

}  // namespace

CGSize EstimatingTextLayoutEngine::sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                                const TextLayoutOptions& options) const {
    CGFloat widest = 0;
    CGFloat height = 0;
    for (const Line& line : linesOf(text, constraint, options)) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    const CGFloat maxWidth = constraint.width > 0 ? constraint.width : INFINITY;
    // Rounds up to whole points; the width is clamped because one oversized glyph can make a line
    // wider than maxWidth.
    return {std::ceil(std::min(widest, maxWidth)), std::ceil(height)};
}

std::optional<std::size_t> EstimatingTextLayoutEngine::characterIndexAtPoint(
    const NSAttributedString& text, CGSize constraint, const TextLayoutOptions& options,
    CGPoint point) const {
    CGFloat top = 0;
    for (const Line& line : linesOf(text, constraint, options)) {
        // Lines stack down from y 0 in order; a point in a line's band but past its last glyph, or
        // below every line, hits nothing.
        if (point.y >= top && point.y < top + line.height) {
            CGFloat x = 0;
            for (const Glyph& glyph : line.glyphs) {
                if (point.x >= x && point.x < x + glyph.width) {
                    return glyph.index;
                }
                x += glyph.width;
            }
            return std::nullopt;
        }
        top += line.height;
    }
    return std::nullopt;
}

CGFloat EstimatingTextLayoutEngine::caretX(const NSAttributedString& text,
                                           const TextLayoutOptions& /*options*/,
                                           std::size_t index) const {
    // Every character is taken as written left to right.
    CGFloat x = 0;
    // Adds the widths of each glyph starting before index across the whole text, newlines
    // included, with no wrapping; an index past the end gives the full width.
    for (const Glyph& glyph : glyphsOf(text)) {
        if (glyph.index >= index) {
            break;
        }
        x += glyph.width;
    }
    return x;
}

std::optional<CGRect> EstimatingTextLayoutEngine::characterRect(const NSAttributedString& text,
                                                                CGSize constraint,
                                                                const TextLayoutOptions& options,
                                                                std::size_t index) const {
    CGFloat top = 0;
    for (const Line& line : linesOf(text, constraint, options)) {
        CGFloat x = 0;
        for (const Glyph& glyph : line.glyphs) {
            // Matches only the byte offset where a glyph starts; a continuation byte, a newline or
            // a character cut off by the limits gives nullopt.
            if (glyph.index == index) {
                return CGRect{{x, top}, {glyph.width, line.height}};
            }
            x += glyph.width;
        }
        top += line.height;
    }
    return std::nullopt;
}
