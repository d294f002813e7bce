#pragma once

#include <optional>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"

// The calendar fields a calendar reads or combines; or them together to ask for several.
enum NSCalendarUnit : unsigned {
    NSCalendarUnitYear = 1u << 2,
    NSCalendarUnitMonth = 1u << 3,
    NSCalendarUnitDay = 1u << 4,
    NSCalendarUnitHour = 1u << 5,
    NSCalendarUnitMinute = 1u << 6,
    NSCalendarUnitSecond = 1u << 7,
    NSCalendarUnitWeekday = 1u << 9,
};

// Calendar fields; a field that was not asked for, or is not given, has no value. Designated
// initialisers name the given ones: {.year = 2026, .month = 3, .day = 29}.
struct NSDateComponents {
    std::optional<long> year{}, month{}, day{}, hour{}, minute{}, second{};
    std::optional<long> weekday{};  // 1 is Sunday, 7 Saturday

    bool operator==(const NSDateComponents&) const = default;
};

enum class NSCalendarIdentifier { Gregorian };

class NSCalendar {
  public:
    // Only the Gregorian calendar exists here.
    explicit NSCalendar(NSCalendarIdentifier = NSCalendarIdentifier::Gregorian) {}
    // The device's calendar.
    static NSCalendar currentCalendar() { return NSCalendar(); }

    // The zone fields are read in: the default time zone, as it is at each use, until one is set.
    NSTimeZone timeZone() const;
    void setTimeZone(const NSTimeZone& zone) { timeZone_ = zone; }

    // `units` is NSCalendarUnit values or'ed together.
    NSDateComponents components(unsigned units, NSDate date) const;
    long component(NSCalendarUnit unit, NSDate date) const;
    // Missing fields are the start of their range (year 1, January, the 1st, midnight); fields
    // out of their range carry over (month 13 is January of the next year). No value for a year
    // beyond 9999 either side of year 0.
    std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;

    // The time from `from` to `to` in whole units, largest first, each truncated toward zero
    // (negative when `to` is earlier). Years, months and days are counted on the calendar in the
    // zone: a month is reached on the same day of the month at the same time, and when that day
    // does not exist (the 31st) only once the next month has begun, so Jan 31 to Feb 28 is 0
    // months and 28 days; a day is the same time on the next date, 23 or 25 hours on the days the
    // clocks change. Hours, minutes and seconds are elapsed time.
    NSDateComponents components(unsigned units, NSDate from, NSDate to) const;

  private:
    std::optional<NSTimeZone> timeZone_;
};
