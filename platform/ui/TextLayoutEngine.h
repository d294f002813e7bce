#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/ui/NSAttributedString.h"

// How attributed text is fitted into lines.
struct TextLayoutOptions {
    // The most lines drawn; 0 for as many as the text needs.
    int numberOfLines = 0;
    // For stretches of text without a paragraph style of their own.
    NSLineBreakMode lineBreakMode = NSLineBreakMode::ByTruncatingTail;
};

// Measures attributed text. The renderer installs the engine that also draws text, so measuring
// and drawing agree; until one is installed an estimate answers (every character half its font
// size wide, lines 1.2 times the font size or the paragraph's line height), which keeps layout
// tests free of fonts.
class TextLayoutEngine {
  public:
    virtual ~TextLayoutEngine() = default;

    // The size the text takes when wrapped to `constraint.width` (no limit when 0 or less);
    // lines beyond `constraint.height` (no limit when 0 or less) or `numberOfLines` are dropped.
    virtual CGSize sizeThatFits(const NSAttributedString& text, CGSize constraint,
                                const TextLayoutOptions& options) const = 0;
    // Where a finger at `point` (from the top left of the text laid out as sizeThatFits lays it
    // out) touches the text: the byte index of the character drawn there, nothing beside the
    // lines' glyphs.
    virtual std::optional<std::size_t> characterIndexAtPoint(const NSAttributedString& text,
                                                             CGSize constraint,
                                                             const TextLayoutOptions& options,
                                                             CGPoint point) const = 0;
    // The box of the character at byte `index` (laid out likewise): its advance across and its
    // line's height; nothing when that character is not on a kept line.
    virtual std::optional<CGRect> characterRect(const NSAttributedString& text, CGSize constraint,
                                                const TextLayoutOptions& options,
                                                std::size_t index) const = 0;
    // How far from the text's left the caret before byte `index` (the text's size for its end)
    // stands, the text laid out on one line at its own width. It is the strong caret: at the end
    // of right-to-left text it stands at the text's left.
    virtual CGFloat caretX(const NSAttributedString& text, const TextLayoutOptions& options,
                           std::size_t index) const = 0;

    static const TextLayoutEngine& current();
    // nullptr goes back to the estimate.
    static void install(std::shared_ptr<TextLayoutEngine> engine);
};
