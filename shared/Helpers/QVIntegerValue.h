#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <string_view>

// The platform's integer readings of numbers and numeric text, for service data above all: values
// beyond the integer's range saturate instead of overflowing (a cast would be undefined).
class QVIntegerValue {
  public:
    // The leading integer of `text`: white space and an optional sign are skipped, then the
    // digits are read up to the first other character; 0 when there are none ("120b" gives 120).
    static long fromText(std::string_view text);
    // `number` truncated toward zero into `Integer`'s range; 0 for NaN.
    template <std::integral Integer = long>
    static Integer fromNumber(double number) {
        if (std::isnan(number)) {
            return 0;
        }
        using Limits = std::numeric_limits<Integer>;
        // 2^digits is one past the largest value, and exact as a double.
        const double past = std::ldexp(1.0, Limits::digits);
        if (number >= past) {
            return Limits::max();
        }
        if (number < (Limits::is_signed ? -past : 0.0)) {
            return Limits::min();
        }
        return static_cast<Integer>(number);
    }
};
