/*
 * Checks the percent-encoding helpers against a table. Each case's text is encoded with one
 * character set and compared with the expected escapes, then decoded back to the original bytes.
 * Further tests pin the query set byte by byte and show that decoding gives std::nullopt for
 * broken escapes, or for results that are not UTF-8.
 */
#include "platform/foundation/PercentEncoding.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodingTest, EncodesOutsideTheSetAndDecodesBack) {
    struct Case {
        std::string text;
        NSCharacterSet set;
        std::string encoded;
    };
    // Multi-byte characters are escaped one byte at a time with upper-case hex. '+' and '=' are
    // left alone by the query set. The case holding a NUL uses the length constructor, because a
    // plain literal would end at the NUL.
    const Case cases[] = {
        {"w=[width]&h=[height]", NSCharacterSet::URLQueryAllowed, "w=%5Bwidth%5D&h=%5Bheight%5D"},
        {"a b#c%d", NSCharacterSet::URLQueryAllowed, "a%20b%23c%25d"},
        {"1+1=2", NSCharacterSet::URLQueryAllowed, "1+1=2"},
        {"/p?q:@!$&'()*,;~-._", NSCharacterSet::URLQueryAllowed, "/p?q:@!$&'()*,;~-._"},
        {"café 日本", NSCharacterSet::URLQueryAllowed, "caf%C3%A9%20%E6%97%A5%E6%9C%AC"},
        {"\"<>\\^`{|}", NSCharacterSet::URLQueryAllowed, "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {std::string("a\0b\x7f", 4), NSCharacterSet::URLQueryAllowed, "a%00b%7F"},
        {"a/b?c", NSCharacterSet::URLPathAllowed, "a/b%3Fc"},
        {"a/b:c", NSCharacterSet::URLPathSegmentAllowed, "a%2Fb:c"},
        {"[::1]:80", NSCharacterSet::URLHostAllowed, "[::1]:80"},
        {"us:er@x", NSCharacterSet::URLUserAllowed, "us%3Aer%40x"},
        {"frag/?#", NSCharacterSet::URLFragmentAllowed, "frag/?%23"},
    };
    for (const Case& c : cases) {
        // The trace names the expected encoding, so a failure shows which case broke.
        SCOPED_TRACE(c.encoded);
        const std::string encoded =
            stringByAddingPercentEncodingWithAllowedCharacters(c.text, c.set);
        EXPECT_EQ(encoded, c.encoded);
        // The round trip must restore the exact bytes, the embedded NUL and the byte 0x7F
        // included.
        EXPECT_EQ(stringByRemovingPercentEncoding(encoded), c.text);
    }
}

TEST(PercentEncodingTest, QueryAllowedIsExactlyThePlatformSet) {
    const std::string allowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@/?";
    // All 256 byte values are tried. Bytes 128 to 255 never appear in the allowed string, so each
    // must be reported as outside the set.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(characterIsMember(NSCharacterSet::URLQueryAllowed, c),
                  allowed.find(c) != std::string::npos)
            << "byte " << byte;
    }
}

TEST(PercentEncodingTest, DecodingAcceptsLowerCaseHexAndLeavesPlusAlone) {
    // Lower-case hex digits decode like upper-case ones, and '+' stays '+' rather than becoming a
    // space.
    EXPECT_EQ(stringByRemovingPercentEncoding("%5bwidth%5D+x"), "[width]+x");
    EXPECT_EQ(stringByRemovingPercentEncoding(""), "");
    // Raw UTF-8 with no escapes passes through unchanged.
    EXPECT_EQ(stringByRemovingPercentEncoding("d\xC3\xA9j\xC3\xA0"), "d\xC3\xA9j\xC3\xA0");
}

TEST(PercentEncodingTest, DecodingRefusesMalformedEscapesAndNonUTF8) {
    // These cover truncated escapes, non-hex digits, escapes that decode to bytes which are not
    // valid UTF-8, and raw non-UTF-8 bytes with no escape at all.
    for (const char* text : {"%", "a%2", "%zz", "%G1", "100%", "%C3", "%FF", "%C0%AF", "%ED%A0%80",
                             "%F4%90%80%80", "\xE9t\xE9"}) {
        EXPECT_EQ(stringByRemovingPercentEncoding(text), std::nullopt) << text;
    }
}

}  // namespace
