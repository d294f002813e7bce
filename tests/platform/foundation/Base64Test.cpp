/*
 * Checks Base64::encode and decode against fixed pairs of bytes and text. It also round-trips all
 * 256 byte values and checks that text which is not strictly padded standard Base64 makes decode
 * answer std::nullopt.
 */
#include "platform/foundation/Base64.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
        {"6B29FC40-CA47-1067-B31D-00DD010662DA",
         "NkIyOUZDNDAtQ0E0Ny0xMDY3LUIzMUQtMDBERDAxMDY2MkRB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::encode(bytes), text);
        EXPECT_EQ(Base64::decode(text), bytes) << text;
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // Dropping 0 to 3 leading bytes gives lengths of 256, 255, 254 and 253. Modulo 3 these leave
    // 1, 0, 2 and 1, so every padding case gets round-tripped.
    for (std::size_t length = 0; length <= 3; ++length) {
        const std::string data = bytes.substr(length);
        EXPECT_EQ(Base64::decode(Base64::encode(data)), data);
    }
}

TEST(Base64Test, RefusesTextThatIsNotPaddedBase64) {
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zg==Zg==", "Z=g=", "Zm9v\n",
                             "Zm 9v", "Zm9-", "Zm9_", "Zm9v\xC3\xA9"}) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

}  // namespace
