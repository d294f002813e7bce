/*
 * Converts between instants and Gregorian wall-clock fields in a time zone, using the date library
 * for civil-day arithmetic. An instant becomes local seconds through NSTimeZone, which are split
 * into a day number and a second of the day. The reverse path builds local seconds from a month
 * index, a day and a second, and asks the zone for the instant. The difference method first counts
 * months, then days from the anchor that months reached, then splits the remaining elapsed seconds
 * into hours, minutes and seconds. A calendar without a set zone reads the default zone at each
 * call.
 */
#include "platform/foundation/NSCalendar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <date/date.h>

namespace {

constexpr long long secondsPerDay = 86400;
constexpr long yearLimit = 9999;

// Rounds toward negative infinity where C++ division truncates; for floorDivide(-1, 86400) the
// quotient 0 times 86400 exceeds -1, giving -1. It assumes a positive divisor.
long long floorDivide(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The fields of a wall-clock time.
struct WallClock {
    long year, month, day;
    long long secondOfDay;
    long weekday;
};

// NaN becomes the epoch and other values are clamped to the zone's date limit, so the
// local-seconds conversion and the day arithmetic stay in range.
NSDate bounded(NSDate date) {
    const NSTimeInterval seconds = date.timeIntervalSince1970();
    return NSDate(std::isnan(seconds)
                      ? 0
                      : std::clamp(seconds, -NSTimeZone::dateLimit, NSTimeZone::dateLimit));
}

// Floor division keeps negative times on the right day: -1 local second is day -1 (1969-12-31)
// with secondOfDay 86399. c_encoding counts Sunday as 0, so +1 gives the 1 to 7 weekday.
WallClock wallClock(long long localSeconds) {
    const long long days = floorDivide(localSeconds, secondsPerDay);
    const date::sys_days day{date::days(days)};
    const date::year_month_day date{day};
    return {static_cast<int>(date.year()), static_cast<long>(static_cast<unsigned>(date.month())),
            static_cast<long>(static_cast<unsigned>(date.day())),
            localSeconds - days * secondsPerDay,
            static_cast<long>(date::weekday(day).c_encoding()) + 1};
}

// Months are counted from January of year 0, so that month arithmetic carries into the year.
long long monthIndex(long long year, long long month) {
    // Example: March 2026 is 2026*12+3-1 = 24314; month 13 of 2025 is 24312, the same index as
    // January 2026.
    return year * 12 + month - 1;
}

date::year_month monthOf(long long index) {
    // Floor division keeps the month in 1 to 12 for indices before year 0: index -1 is December of
    // year -1.
    const long long year = floorDivide(index, 12);
    return date::year(static_cast<int>(year)) / static_cast<int>(index - year * 12 + 1);
}

long lastDayOfMonth(long long index) {
    // The last day of the indexed month, e.g. 29 for February 2024 and 28 for February 2025.
    return static_cast<long>(static_cast<unsigned>((monthOf(index) / date::last).day()));
}

// `day` and `secondOfDay` may lie outside the month and the day; they carry over.
long long localSecondsOf(long long month, long long day, long long secondOfDay) {
    // Days since the epoch of the 1st, plus day-1; day 0 lands on the last day of the previous
    // month and secondOfDay 86400 on the next day.
    const date::sys_days first{monthOf(month) / 1};
    return (first.time_since_epoch().count() + day - 1) * secondsPerDay + secondOfDay;
}

}  // namespace

NSTimeZone NSCalendar::timeZone() const {
    return timeZone_ ? *timeZone_ : NSTimeZone::defaultTimeZone();
}

NSDateComponents NSCalendar::components(unsigned units, NSDate date) const {
    const WallClock clock = wallClock(timeZone().localSecondsForDate(date));
    NSDateComponents components;
    if (units & NSCalendarUnitYear) {
        components.year = clock.year;
    }
    if (units & NSCalendarUnitMonth) {
        components.month = clock.month;
    }
    if (units & NSCalendarUnitDay) {
        components.day = clock.day;
    }
    if (units & NSCalendarUnitHour) {
        // secondOfDay is in [0, 86400), so the hour is 0 to 23.
        components.hour = static_cast<long>(clock.secondOfDay / 3600);
    }
    if (units & NSCalendarUnitMinute) {
        components.minute = static_cast<long>(clock.secondOfDay / 60 % 60);
    }
    if (units & NSCalendarUnitSecond) {
        components.second = static_cast<long>(clock.secondOfDay % 60);
    }
    if (units & NSCalendarUnitWeekday) {
        components.weekday = clock.weekday;
    }
    return components;
}

long NSCalendar::component(NSCalendarUnit unit, NSDate date) const {
    // With a single unit, only its field is set, and that field is returned. With several bits,
    // the first set field in year-to-weekday order wins. 0 is returned when the unit sets no
    // field.
    const NSDateComponents found = components(unit, date);
    for (const auto& field : {found.year, found.month, found.day, found.hour, found.minute,
                              found.second, found.weekday}) {
        if (field) {
            return *field;
        }
    }
    return 0;
}

std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& components) const {
    const long year = components.year.value_or(1);
    const long month = components.month.value_or(1);
    const long day = components.day.value_or(1);
    const long hour = components.hour.value_or(0);
    const long minute = components.minute.value_or(0);
    const long second = components.second.value_or(0);
    // Bounds that keep the arithmetic below far from overflow; the result is checked after it.
    const long fieldLimit = 1'000'000'000;
    // The limits keep hour*3600 and day*86400 around 10^14 at most, far inside long long, before
    // the real range check.
    if (std::labs(year) > yearLimit || std::labs(month) > 12 * yearLimit ||
        std::labs(day) > fieldLimit || std::labs(hour) > fieldLimit ||
        std::labs(minute) > fieldLimit || std::labs(second) > fieldLimit) {
        return std::nullopt;
    }
    const long long local =
        localSecondsOf(monthIndex(year, month), day, hour * 3600LL + minute * 60LL + second);
    // The range is checked on local seconds, before the zone turns them into an instant.
    if (std::llabs(local) > NSTimeZone::dateLimit) {
        return std::nullopt;
    }
    return timeZone().dateForLocalSeconds(local);
}

NSDateComponents NSCalendar::components(unsigned units, NSDate from, NSDate to) const {
    from = bounded(from);
    to = bounded(to);
    // The reversed call gets ordered arguments, so this recursion happens at most once; only the
    // difference fields are negated.
    if (to < from) {
        NSDateComponents backwards = components(units, to, from);
        for (auto* field : {&backwards.year, &backwards.month, &backwards.day, &backwards.hour,
                            &backwards.minute, &backwards.second}) {
            if (*field) {
                **field = -**field;
            }
        }
        return backwards;
    }
    const NSTimeZone zone = timeZone();
    const double startSeconds = from.timeIntervalSince1970();
    // The sub-second part of `from` is added back onto each anchor, so an anchor reached from
    // 10.25 s also ends in .25 and compares fairly with `to`.
    const double fraction = startSeconds - std::floor(startSeconds);
    const auto instantOf = [&zone, fraction](long long localSeconds) {
        return zone.dateForLocalSeconds(localSeconds).dateByAddingTimeInterval(fraction);
    };
    const long long startLocal = zone.localSecondsForDate(from);
    const long long endLocal = zone.localSecondsForDate(to);
    const WallClock start = wallClock(startLocal);
    const WallClock end = wallClock(endLocal);

    NSDateComponents difference;
    NSDate anchor = from;
    long long anchorLocal = startLocal;

    // Starts from the calendar month span and steps down until the month is reached. Jan 31 to Feb
    // 28: span 1, the 31st does not exist in February and 1 < 1 is false, so 0 months. Jan 31 to
    // Mar 1: reached(2) fails, reached(1) holds since 1 < 2, giving 1 month.
    if (units & (NSCalendarUnitYear | NSCalendarUnitMonth)) {
        const long long startMonth = monthIndex(start.year, start.month);
        const long long monthSpan = monthIndex(end.year, end.month) - startMonth;
        const auto reached = [&](long long months) {
            const long long target = startMonth + months;
            if (start.day > lastDayOfMonth(target)) {
                return months < monthSpan;
            }
            return instantOf(localSecondsOf(target, start.day, start.secondOfDay)) <= to;
        };
        long long months = monthSpan;
        while (months > 0 && !reached(months)) {
            --months;
        }
        if (!(units & NSCalendarUnitMonth)) {
            // When only years are asked, partial years are dropped: 14 months counts as 12, i.e. 1
            // year.
            months -= months % 12;
        }
        if (units & NSCalendarUnitYear) {
            difference.year = static_cast<long>(months / 12);
        }
        if (units & NSCalendarUnitMonth) {
            difference.month = static_cast<long>(units & NSCalendarUnitYear ? months % 12 : months);
        }
        if (months > 0) {
            const long long target = startMonth + months;
            // The anchor is clamped to the month's last day, so in the Jan 31 to Mar 1 case it is
            // Feb 28, leaving 1 day for the day count.
            anchorLocal = localSecondsOf(target, std::min(start.day, lastDayOfMonth(target)),
                                         start.secondOfDay);
            anchor = instantOf(anchorLocal);
        }
    }

    if (units & NSCalendarUnitDay) {
        const auto reached = [&](long long days) {
            return instantOf(anchorLocal + days * secondsPerDay) <= to;
        };
        // First guess from the local date numbers, never negative; the two loops below correct it
        // when the time of day or a clock change means the last day is not yet reached.
        long long days = std::max(
            0LL, floorDivide(endLocal, secondsPerDay) - floorDivide(anchorLocal, secondsPerDay));
        while (reached(days + 1)) {
            ++days;
        }
        while (days > 0 && !reached(days)) {
            --days;
        }
        difference.day = static_cast<long>(days);
        if (days > 0) {
            anchor = instantOf(anchorLocal + days * secondsPerDay);
        }
    }

    // Clamped at zero so rounding in the anchor never produces negative hours or seconds.
    double remaining = std::max(0.0, to.timeIntervalSinceDate(anchor));
    const struct {
        NSCalendarUnit unit;
        std::optional<long>& field;
        double seconds;
    } elapsedUnits[] = {{NSCalendarUnitHour, difference.hour, 3600},
                        {NSCalendarUnitMinute, difference.minute, 60},
                        {NSCalendarUnitSecond, difference.second, 1}};
    for (const auto& [unit, field, seconds] : elapsedUnits) {
        if (units & unit) {
            // Each asked unit takes the whole count and passes the rest down: 3725 s with only
            // hours and seconds asked gives 1 hour and 125 seconds.
            const double whole = std::trunc(remaining / seconds);
            field = static_cast<long>(whole);
            remaining -= whole * seconds;
        }
    }
    return difference;
}
