/*
 * A value type holding seconds since the epoch as a double. Arithmetic and comparison are
 * constexpr and use only the stored seconds; the few now-based members read the clock instead.
 */
#pragma once

#include <compare>

using NSTimeInterval = double;

// A point in time: seconds since 1970-01-01T00:00:00Z.
class NSDate {
  public:
    constexpr NSDate() = default;
    constexpr explicit NSDate(NSTimeInterval secondsSince1970) : seconds_(secondsSince1970) {}

    // The current time of the installed Clock.
    static NSDate date();
    static constexpr NSDate dateWithTimeIntervalSince1970(NSTimeInterval seconds) {
        return NSDate(seconds);
    }
    static NSDate dateWithTimeIntervalSinceNow(NSTimeInterval seconds);

    constexpr NSTimeInterval timeIntervalSince1970() const { return seconds_; }
    constexpr NSTimeInterval timeIntervalSinceDate(NSDate other) const {
        return seconds_ - other.seconds_;
    }
    NSTimeInterval timeIntervalSinceNow() const;
    constexpr NSDate dateByAddingTimeInterval(NSTimeInterval seconds) const {
        return NSDate(seconds_ + seconds);
    }

    // Compares seconds_ only; since it is a double, the result is a partial ordering, and a NaN
    // date is unordered against every date, itself included.
    constexpr auto operator<=>(const NSDate&) const = default;

  private:
    // A default-constructed date is the epoch itself.
    NSTimeInterval seconds_ = 0;
};
