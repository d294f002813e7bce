#pragma once

#include <string>

#include "platform/foundation/NSRange.h"

// The text of an input and its selection (a caret when empty), as a keyboard edits them. Ranges
// are in bytes of the UTF-8 text and are kept on character boundaries, so an edit never splits
// a character.
class TextEditBuffer {
  public:
    const std::string& text() const { return text_; }
    // Replaces the whole text and puts the caret at its end.
    void setText(std::string text);

    NSRange selectedRange() const { return selection_; }
    // Clipped to the text and widened to whole characters.
    void setSelectedRange(NSRange range);

    // What the keyboard's backspace removes: the selection, else the character before the
    // caret; an empty range at the caret when there is nothing before it.
    NSRange rangeForDeleteBackward() const;
    // Puts `replacement` in place of `range` (clipped as a selection is) and the caret after it.
    void replace(NSRange range, const std::string& replacement);

    // One bullet per character, as secure entry shows the text.
    static std::string maskedText(const std::string& text);

  private:
    NSRange _clipped(NSRange range) const;

    std::string text_;
    NSRange selection_;
};
