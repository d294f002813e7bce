/*
 * Keeps the selection on UTF-8 character boundaries. Each range passes through _clipped, which
 * clamps it to the text, moves the start back and moves the end forward past continuation bytes.
 * Replacing edits the clipped range and leaves the caret after the inserted bytes.
 */
#include "platform/ui/TextEditBuffer.h"

#include <algorithm>

namespace {

bool isContinuationByte(char byte) {
    // Continuation bytes are those whose top two bits are 10.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t characterStartAtOrBefore(const std::string& text, std::size_t index) {
    // An index at or past the end is already a boundary and is left as it is.
    while (index > 0 && index < text.size() && isContinuationByte(text[index])) {
        --index;
    }
    return index;
}

std::size_t characterEndAtOrAfter(const std::string& text, std::size_t index) {
    while (index < text.size() && isContinuationByte(text[index])) {
        ++index;
    }
    return index;
}

}  // namespace

void TextEditBuffer::setText(std::string text) {
    text_ = std::move(text);
    selection_ = {text_.size(), 0};
}

void TextEditBuffer::setSelectedRange(NSRange range) {
    selection_ = _clipped(range);
}

NSRange TextEditBuffer::_clipped(NSRange range) const {
    // For "aé" (the é being two bytes), range {2,0} moves its start back to 1 and its end forward
    // to 3, giving {1,2}: the whole é.
    const std::size_t start =
        characterStartAtOrBefore(text_, std::min(range.location, text_.size()));
    const std::size_t end = characterEndAtOrAfter(
        text_, std::min(range.location + std::min(range.length, text_.size()), text_.size()));
    return {start, std::max(end, start) - start};
}

NSRange TextEditBuffer::rangeForDeleteBackward() const {
    if (selection_.length > 0 || selection_.location == 0) {
        return selection_;
    }
    // Steps back from the byte just before the caret to that character's first byte. With the
    // caret at 3 after "aé", the range is {1,2}.
    const std::size_t start = characterStartAtOrBefore(text_, selection_.location - 1);
    return {start, selection_.location - start};
}

void TextEditBuffer::replace(NSRange range, const std::string& replacement) {
    const NSRange clipped = _clipped(range);
    text_.replace(clipped.location, clipped.length, replacement);
    // For example, replacing {1,2} of "aéb" with "x" gives "axb" with the caret at 2.
    selection_ = {clipped.location + replacement.size(), 0};
}

std::string TextEditBuffer::maskedText(const std::string& text) {
    std::string masked;
    for (const char byte : text) {
        // Only lead bytes count, so a two-byte "é" yields one bullet.
        if (!isContinuationByte(byte)) {
            masked += "\u2022";
        }
    }
    return masked;
}
