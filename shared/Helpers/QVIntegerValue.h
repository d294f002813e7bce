#pragma once

#include <string_view>

// The platform's integer readings of numbers and numeric text. Values beyond the range of long
// saturate instead of overflowing.
class QVIntegerValue {
  public:
    // The leading integer of `text`: white space and an optional sign are skipped, then the
    // digits are read up to the first other character; 0 when there are none ("120b" gives 120).
    static long fromText(std::string_view text);
    // `number` truncated toward zero; 0 for NaN.
    static long fromNumber(double number);
};
