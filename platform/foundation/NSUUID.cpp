/*
 * Creates, parses and prints 128-bit identifiers. Random ones come from OpenSSL with the version
 * and variant bits forced. Text is read and written in the 8-4-4-4-12 layout, with dashes at the
 * fixed offsets below, so parsing and printing share one table.
 */
#include "platform/foundation/NSUUID.h"

#include <charconv>
#include <stdexcept>

#include <openssl/rand.h>

namespace {

// Offsets in the 36-character text: 8 digits, a dash at 8, four digits, a dash at 13, and so on.
constexpr std::size_t dashPositions[] = {8, 13, 18, 23};
constexpr std::size_t textLength = 36;

bool isDashPosition(std::size_t index) {
    for (const std::size_t dash : dashPositions) {
        if (index == dash) {
            return true;
        }
    }
    return false;
}

}  // namespace

NSUUID NSUUID::UUID() {
    Bytes bytes;
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // OpenSSL's generator seeds itself from the kernel; failing here means the system has
        // no randomness to give, which no caller could recover from.
        throw std::runtime_error("no random bytes for a UUID");
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return NSUUID(bytes);
}

std::optional<NSUUID> NSUUID::makeWithUUIDString(std::string_view text) {
    if (text.size() != textLength) {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A dash must stand at each dash position and nowhere else, so digits ends with exactly 32
        // characters.
        if (isDashPosition(i) != (text[i] == '-')) {
            return std::nullopt;
        }
        if (!isDashPosition(i)) {
            digits += text[i];
        }
    }
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* first = digits.data() + 2 * i;
        // Base-16 from_chars takes either case; requiring end at first + 2 refuses a pair such as
        // "4g".
        const auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
    }
    return NSUUID(bytes);
}

std::string NSUUID::UUIDString() const {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(textLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Checked against the text built so far, so dashes follow bytes 4, 6, 8 and 10.
        if (isDashPosition(text.size())) {
            text += '-';
        }
        text += hexDigits[bytes_[i] >> 4];
        text += hexDigits[bytes_[i] & 0x0F];
    }
    return text;
}
