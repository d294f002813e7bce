/*
 * Reads a POSIX TZ rule such as "EST5EDT,M3.2.0,M11.1.0" and answers which UTC offset holds at an
 * instant. The scanners below consume text from the front of a string_view passed by reference, so
 * each starts where the last stopped. parse keeps the standard offset and, with summer time, the
 * summer offset and two Change records from _parseChange. periodAt turns five years of changes
 * around the instant into sorted UTC instants and picks the span holding it.
 */
#include "platform/foundation/PosixZoneRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <date/date.h>

namespace {

constexpr long long kSecondsPerDay = 86400;

bool starts(std::string_view text, char c) {
    return !text.empty() && text.front() == c;
}

// "EST", or any characters but '>' within "<...>"; three at least.
bool skipName(std::string_view& text) {
    std::size_t length = 0;
    if (starts(text, '<')) {
        const std::size_t close = text.find('>');
        if (close == std::string_view::npos || close < 4) {
            return false;
        }
        text.remove_prefix(close + 1);
        return true;
    }
    while (length < text.size() && std::isalpha(static_cast<unsigned char>(text[length]))) {
        ++length;
    }
    text.remove_prefix(length);
    return length >= 3;
}

// Reads at most maximumDigits digits; a further digit stays in text, where the caller's next check
// refuses it.
std::optional<int> number(std::string_view& text, int maximumDigits) {
    int value = 0;
    int digits = 0;
    while (digits < maximumDigits && digits < static_cast<int>(text.size()) &&
           std::isdigit(static_cast<unsigned char>(text[digits]))) {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(digits));
    return value;
}

// [+-]hh[:mm[:ss]], in seconds.
std::optional<long> duration(std::string_view& text, int maximumHours) {
    // Hours are capped by the caller: 24 for an offset, 167 for a change time. "-1:30" gives
    // -5400.
    const bool negative = starts(text, '-');
    if (negative || starts(text, '+')) {
        text.remove_prefix(1);
    }
    const auto hours = number(text, 3);
    if (!hours || *hours > maximumHours) {
        return std::nullopt;
    }
    long seconds = *hours * 3600L;
    for (const long unit : {60L, 1L}) {
        if (!starts(text, ':')) {
            break;
        }
        text.remove_prefix(1);
        const auto part = number(text, 2);
        if (!part || *part > 59) {
            return std::nullopt;
        }
        seconds += *part * unit;
    }
    return negative ? -seconds : seconds;
}

long long floorDivide(long long value, long long divisor) {
    const long long quotient = value / divisor;
    // Rounds toward minus infinity: -1 / 86400 truncates to 0, and since 0 > -1 the result is -1,
    // the day before the epoch.
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    PosixZoneRule rule;
    // POSIX offsets count hours west of Greenwich.
    std::optional<long> standard;
    if (!skipName(text) || !(standard = duration(text, 24))) {
        return std::nullopt;
    }
    // "EST5" gives 18000 seconds west, stored as -18000.
    rule.standardOffset_ = -*standard;
    if (text.empty()) {
        return rule;
    }
    if (!skipName(text)) {
        return std::nullopt;
    }
    // With no summer offset written, summer runs an hour ahead: -18000 + 3600 = -14400.
    rule.summerOffset_ = rule.standardOffset_ + 3600;
    if (!starts(text, ',')) {
        const auto summer = duration(text, 24);
        if (!summer) {
            return std::nullopt;
        }
        rule.summerOffset_ = -*summer;
    }
    // Summer time without the days it starts and ends is not read.
    if (!starts(text, ',')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto start = _parseChange(text);
    if (!start || !starts(text, ',')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto end = _parseChange(text);
    if (!end || !text.empty()) {
        return std::nullopt;
    }
    rule.summerStart_ = *start;
    rule.summerEnd_ = *end;
    return rule;
}

std::optional<PosixZoneRule::Change> PosixZoneRule::_parseChange(std::string_view& text) {
    Change change;
    if (starts(text, 'J')) {
        text.remove_prefix(1);
        const auto day = number(text, 3);
        if (!day || *day < 1 || *day > 365) {
            return std::nullopt;
        }
        change = {.kind = Change::Kind::JulianNoLeap, .day = *day};
    } else if (starts(text, 'M')) {
        text.remove_prefix(1);
        // Month, week and weekday, each after a '.' but the first.
        int fields[3] = {};
        const int limits[3][2] = {{1, 12}, {1, 5}, {0, 6}};
        for (int index = 0; index < 3; ++index) {
            if (index > 0 && !starts(text, '.')) {
                return std::nullopt;
            }
            text.remove_prefix(index > 0 ? 1 : 0);
            const auto field = number(text, index == 0 ? 2 : 1);
            if (!field || *field < limits[index][0] || *field > limits[index][1]) {
                return std::nullopt;
            }
            fields[index] = *field;
        }
        change = {.kind = Change::Kind::MonthWeekDay,
                  .day = fields[2],
                  .month = fields[0],
                  .week = fields[1]};
    } else {
        const auto day = number(text, 3);
        if (!day || *day > 365) {
            return std::nullopt;
        }
        change = {.kind = Change::Kind::DayOfYear, .day = *day};
    }
    if (starts(text, '/')) {
        text.remove_prefix(1);
        const auto time = duration(text, 167);
        if (!time) {
            return std::nullopt;
        }
        change.time = *time;
    }
    return change;
}

long long PosixZoneRule::_localSecondsOf(const Change& change, int year) {
    using namespace date;
    const date::year civilYear(year);
    const sys_days newYear{civilYear / January / 1};
    long long day = 0;
    switch (change.kind) {
        case Change::Kind::JulianNoLeap:
            // In a leap year days from 60 on move one later, so J60 stays 1 March: 60 days after 1
            // January.
            day = (newYear + days(change.day - 1 + (civilYear.is_leap() && change.day >= 60)))
                      .time_since_epoch()
                      .count();
            break;
        case Change::Kind::DayOfYear:
            // A bare day counts from 0, which is 1 January, and includes 29 February.
            day = (newYear + days(change.day)).time_since_epoch().count();
            break;
        case Change::Kind::MonthWeekDay: {
            const auto monthOfYear = civilYear / month(static_cast<unsigned>(change.month));
            const sys_days first{monthOfYear / 1};
            const auto firstWeekday = static_cast<int>(weekday(first).c_encoding());
            // The weekday's first date in the month, then whole weeks on. With 1 March a Wednesday
            // (3), M3.2.0 gives (0 - 3 + 7) % 7 + 7 = 11, which is 12 March.
            int offset = (change.day - firstWeekday + 7) % 7 + (change.week - 1) * 7;
            const auto length = static_cast<int>(static_cast<unsigned>((monthOfYear / last).day()));
            // Week 5 means the last such weekday: an offset past the month's end steps back a
            // week.
            while (offset >= length) {
                offset -= 7;
            }
            day = (first + days(offset)).time_since_epoch().count();
            break;
        }
    }
    return day * kSecondsPerDay + change.time;
}

TimeZonePeriod PosixZoneRule::periodAt(long long instant) const {
    if (!summerOffset_) {
        return {beginningOfTime, endOfTime, standardOffset_};
    }
    // The changes of the years around the instant's, as (instant, offset from then on).
    const auto year = static_cast<int>(
        date::year_month_day(
            date::sys_days(date::days(floorDivide(instant + standardOffset_, kSecondsPerDay))))
            .year());
    // The year is read in standard local time; two years either side give ten changes, enough for
    // one before and one after the instant near a year end.
    std::array<std::pair<long long, long>, 10> changes{};
    for (int index = 0; index < 5; ++index) {
        const int changeYear = year - 2 + index;
        // A start is written in standard local time and an end in summer time, so each subtracts
        // the offset in force before it: 2:00 under -18000 is 7:00 UTC.
        changes[2 * index] = {_localSecondsOf(summerStart_, changeYear) - standardOffset_,
                              *summerOffset_};
        changes[2 * index + 1] = {_localSecondsOf(summerEnd_, changeYear) - *summerOffset_,
                                  standardOffset_};
    }
    std::sort(changes.begin(), changes.end());
    // upper_bound finds the first change strictly after the instant, so a change exactly at it
    // starts the period returned.
    const auto next =
        std::upper_bound(changes.begin(), changes.end(), instant,
                         [](long long at, const auto& change) { return at < change.first; });
    const long long end = next == changes.end() ? endOfTime : next->first;
    // With no change before the instant, the offset in force is the other of the two from the one
    // the first change brings.
    if (next == changes.begin()) {
        return {beginningOfTime, end,
                next->second == standardOffset_ ? *summerOffset_ : standardOffset_};
    }
    return {std::prev(next)->first, end, std::prev(next)->second};
}
