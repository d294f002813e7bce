#pragma once

#include <optional>
#include <string_view>

// A stretch of instants [begin, end), whole seconds since 1970, with one offset from UTC.
struct TimeZonePeriod {
    long long begin;
    long long end;
    long offset;
};

// A POSIX TZ rule ("GMT0BST,M3.5.0/1,M10.5.0"): a standard offset and, if the zone has summer
// time, the days and times it starts and ends each year. Zone files end with one, for the years
// after their last listed change. Rule times may reach 167 hours either way, as zone files allow.
class PosixZoneRule {
  public:
    static constexpr long long beginningOfTime = -(1LL << 62);
    static constexpr long long endOfTime = 1LL << 62;

    // No value for text that is not such a rule.
    static std::optional<PosixZoneRule> parse(std::string_view text);

    TimeZonePeriod periodAt(long long instant) const;

  private:
    // A day of the year: Jn (1-365, never counting 29 February), n (0-365) or Mm.w.d (day d of
    // week w of month m, week 5 being the last), and the local time of day of the change.
    struct Change {
        enum class Kind { JulianNoLeap, DayOfYear, MonthWeekDay } kind = Kind::MonthWeekDay;
        int day = 0;
        int month = 0;
        int week = 0;
        long time = 7200;
    };
    static std::optional<Change> _parseChange(std::string_view& text);
    // Local seconds of the change in `year`, read on the clock in force before it.
    static long long _localSecondsOf(const Change& change, int year);

    long standardOffset_ = 0;
    std::optional<long> summerOffset_;
    Change summerStart_;
    Change summerEnd_;
};
