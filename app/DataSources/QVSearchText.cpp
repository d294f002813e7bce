/*
 * Normalises show names and typed text into comparable UTF-8 and matches a query at the start of
 * words. Text goes to UTF-16, through ICU lower-casing and NFC composition, and back to UTF-8
 * keeping only letters, marks, decimal digits and white space. queryFromString runs the same
 * normalise on the query, and the constructor records two facts about its first character, which
 * matches consults at each occurrence of the query in a name.
 */
#include "app/DataSources/QVSearchText.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace {

// Measures first with a null buffer, then converts into exactly that size; ill-formed UTF-8
// becomes U+FFFD, and any other failure gives an empty string.
std::u16string toUTF16(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string result(std::size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), length, nullptr, text.data(), int32_t(text.size()), 0xFFFD,
                         nullptr, &status);
    return U_SUCCESS(status) ? result : std::u16string();
}

// Runs an ICU transformation that may change the length, growing the buffer once if needed.
template <typename Transform>
std::u16string transformed(const std::u16string& text, Transform transform) {
    // The eight spare units absorb small growth, so that needs no second call; on overflow ICU
    // returns the needed length and the retry uses exactly that.
    std::u16string result(text.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = transform(result.data(), int32_t(result.size()), status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(std::size_t(length), u'\0');
        status = U_ZERO_ERROR;
        length = transform(result.data(), length, status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    result.resize(std::size_t(length));
    return result;
}

// NSCharacterSet's white space and newlines: the Z categories, tab to carriage return, and NEL.
bool isWhiteSpace(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0 || (c >= 0x09 && c <= 0x0D) || c == 0x85;
}

bool isKept(UChar32 c) {
    // Punctuation and symbols are dropped, not turned into spaces: "Spider-Man!" normalises to
    // "spiderman".
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0 || isWhiteSpace(c);
}

bool isWrittenWithoutSpaces(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(c, &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_THAI:
        case USCRIPT_LAO:
        case USCRIPT_KHMER:
        case USCRIPT_MYANMAR:
            return true;
        default:
            return false;
    }
}

UChar32 firstCodePoint(const std::string& text) {
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), offset, int32_t(text.size()), c);
    return c;
}

}  // namespace

std::string QVSearchText::normalise(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const std::u16string utf16 = toUTF16(text);
    const std::u16string lower =
        transformed(utf16, [&](UChar* out, int32_t capacity, UErrorCode& status) {
            return u_strToLower(out, capacity, utf16.data(), int32_t(utf16.size()), "", &status);
        });
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
        return {};
    }
    const std::u16string composed = transformed(lower, [&](UChar* out, int32_t capacity,
                                                           UErrorCode& error) {
        return unorm2_normalize(nfc, lower.data(), int32_t(lower.size()), out, capacity, &error);
    });
    std::string result;
    result.reserve(text.size());
    for (int32_t offset = 0; offset < int32_t(composed.size());) {
        UChar32 c = 0;
        U16_NEXT(composed.data(), offset, int32_t(composed.size()), c);
        if (!isKept(c)) {
            continue;
        }
        // A valid code point, so its bytes always fit.
        char bytes[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, c);
        result.append(bytes, std::size_t(length));
    }
    return result;
}

bool QVSearchText::isBlank(const std::string& text) {
    for (int32_t offset = 0; offset < int32_t(text.size());) {
        UChar32 c = 0;
        U8_NEXT(text.data(), offset, int32_t(text.size()), c);
        // A negative value marks an ill-formed byte, which counts as not blank; an empty string is
        // blank.
        if (c < 0 || !isWhiteSpace(c)) {
            return false;
        }
    }
    return true;
}

std::size_t QVSearchText::utf16Length(const std::string& text) {
    std::size_t length = 0;
    for (int32_t offset = 0; offset < int32_t(text.size());) {
        UChar32 c = 0;
        U8_NEXT(text.data(), offset, int32_t(text.size()), c);
        // A code point above U+FFFF is a surrogate pair: "é" counts 1, U+1F600 counts 2.
        length += c > 0xFFFF ? 2 : 1;
    }
    return length;
}

std::optional<QVSearchText> QVSearchText::queryFromString(const std::string& searchString) {
    // Measured on the raw text: "a!" passes and yields the query "a", while "!!" passes but
    // normalises to empty, which isBlank rejects.
    if (utf16Length(searchString) < 2) {
        return std::nullopt;
    }
    std::string query = normalise(searchString);
    if (isBlank(query)) {
        return std::nullopt;
    }
    return QVSearchText(std::move(query));
}

QVSearchText::QVSearchText(std::string query) : query_(std::move(query)) {
    const UChar32 first = firstCodePoint(query_);
    startsWithSpace_ = isWhiteSpace(first);
    mayStartMidWord_ = isWrittenWithoutSpaces(first);
}

bool QVSearchText::matches(const std::string& normalisedName) const {
    // Each occurrence is tried in turn, since an early hit in mid-word may be followed by one that
    // begins a word.
    for (std::size_t at = normalisedName.find(query_); at != std::string::npos;
         at = normalisedName.find(query_, at + 1)) {
        // The word boundary before the query: a normalised name holds only word characters
        // (letters, marks, digits) and white space.
        bool afterWordCharacter = false;
        if (at > 0) {
            int32_t offset = int32_t(at);
            UChar32 previous = 0;
            U8_PREV(normalisedName.data(), 0, offset, previous);
            afterWordCharacter = !isWhiteSpace(previous);
        }
        // A query opening with white space must follow a word character, so " jo" matches "the
        // joker"; otherwise the hit must open the name or follow white space, as "man" does in
        // "the man" but not in "batman", unless mayStartMidWord_ allows any position.
        if (startsWithSpace_ ? afterWordCharacter : (!afterWordCharacter || mayStartMidWord_)) {
            return true;
        }
    }
    return false;
}
