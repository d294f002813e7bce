#include "platform/ui/EstimatingTextLayoutEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat defaultFontSize = 17;

struct Glyph {
    char32_t character;
    CGFloat width;
    CGFloat lineHeight;
};

// One entry per character (UTF-8 continuation bytes are skipped).
std::vector<Glyph> glyphsOf(const NSAttributedString& text) {
    std::vector<Glyph> glyphs;
    for (const auto& run : text.runs()) {
        const CGFloat size =
            run.attributes.font ? run.attributes.font->pointSize() : defaultFontSize;
        CGFloat lineHeight = size * 1.2;
        if (const auto& style = run.attributes.paragraphStyle) {
            lineHeight = std::max(lineHeight, style->minimumLineHeight);
            if (style->maximumLineHeight > 0) {
                lineHeight = std::min(lineHeight, style->maximumLineHeight);
            }
        }
        for (std::size_t i = run.range.location; i < NSMaxRange(run.range); ++i) {
            const auto byte = static_cast<unsigned char>(text.string()[i]);
            if ((byte & 0xC0) != 0x80) {
                glyphs.push_back({byte, size / 2, lineHeight});
            }
        }
    }
    return glyphs;
}

}  // namespace

CGSize EstimatingTextLayoutEngine::sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                                const TextLayoutOptions& options) const {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    const CGFloat maxWidth = constraint.width > 0 ? constraint.width : INFINITY;
    const CGFloat maxHeight = constraint.height > 0 ? constraint.height : INFINITY;
    CGFloat widest = 0, height = 0, lineWidth = 0, lineHeight = 0;
    int lines = 0;
    bool limited = false;
    const auto endLine = [&] {
        if ((options.numberOfLines > 0 && lines == options.numberOfLines) ||
            height + lineHeight > maxHeight) {
            limited = true;
            return;
        }
        widest = std::max(widest, lineWidth);
        height += lineHeight;
        ++lines;
        lineWidth = lineHeight = 0;
    };
    for (const Glyph& glyph : glyphs) {
        if (limited) {
            break;
        }
        if (glyph.character == '\n') {
            lineHeight = std::max(lineHeight, glyph.lineHeight);
            endLine();
            continue;
        }
        if (lineWidth > 0 && lineWidth + glyph.width > maxWidth) {
            endLine();
        }
        lineWidth += glyph.width;
        lineHeight = std::max(lineHeight, glyph.lineHeight);
    }
    if (!limited && lineWidth > 0) {
        endLine();
    }
    return {std::ceil(std::min(widest, maxWidth)), std::ceil(height)};
}
