/*
 * Reads a leading decimal integer by hand, digit by digit, checking before each step that the next
 * multiply-and-add stays inside long. On overflow it returns the limit at once and ignores any
 * digits that remain. A lone sign or leading non-digit gives 0.
 */
#include "shared/Helpers/QVIntegerValue.h"

#include <cctype>
#include <limits>

long QVIntegerValue::fromText(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size() && std::isspace(static_cast<unsigned char>(text[index]))) {
        ++index;
    }
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    long value = 0;
    for (; index < text.size() && std::isdigit(static_cast<unsigned char>(text[index])); ++index) {
        const int digit = text[index] - '0';
        // Accumulating toward the sign keeps the most negative value reachable.
        if (negative) {
            // With a 64-bit long and digit 8, (kMin + 8) / 10 is -922337203685477580, so that
            // value passes and becomes exactly kMin; one step lower returns kMin.
            if (value < (kMin + digit) / 10) {
                return kMin;
            }
            value = value * 10 - digit;
        } else {
            // With digit 8, (kMax - 8) / 10 is 922337203685477579; a value of 922337203685477580
            // would pass kMax, so kMax is returned.
            if (value > (kMax - digit) / 10) {
                return kMax;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}
