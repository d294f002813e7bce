#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/TimeZoneRules.h"

// A time zone of the system's zone database ("Europe/London"), or a fixed offset from GMT.
class NSTimeZone {
  public:
    static std::optional<NSTimeZone> timeZoneWithName(const std::string& name);
    static NSTimeZone timeZoneForSecondsFromGMT(long seconds);
    // The machine's zone: the one the TZ environment variable names or, failing that, gives as
    // a POSIX rule ("JST-9", named by it), else the system's (/etc/localtime, named by its link
    // into the database or by /etc/timezone), else GMT.
    static NSTimeZone systemTimeZone();
    // The zone the app's calendars and formatters use unless given one: the zone last set here,
    // else the system's.
    static NSTimeZone defaultTimeZone();
    static void setDefaultTimeZone(const NSTimeZone& zone);
    // Back to following the system's zone (a reset hook for tests).
    static void resetDefaultTimeZone();

    const std::string& name() const { return name_; }
    long secondsFromGMTForDate(NSDate date) const;

    // Wall-clock time in this zone, as whole seconds since 1970-01-01 00:00 on that clock.
    long long localSecondsForDate(NSDate date) const;
    // The instant a wall-clock time names. A time skipped by a change to summer time is read with
    // the offset from before the change (01:30 on that night is 02:30 summer time); a time that
    // happens twice is its first occurrence.
    NSDate dateForLocalSeconds(long long localSeconds) const;

    // Dates are read within this many seconds either side of 1970 (about 9,500 years); later and
    // earlier ones are read as that limit.
    static constexpr NSTimeInterval dateLimit = 3e11;

    bool operator==(const NSTimeZone& other) const { return name_ == other.name_; }

  private:
    NSTimeZone(std::shared_ptr<const TimeZoneRules> rules, long fixedOffset, std::string name)
        : rules_(std::move(rules)), fixedOffset_(fixedOffset), name_(std::move(name)) {}

    std::shared_ptr<const TimeZoneRules> rules_;  // nullptr for a fixed offset
    long fixedOffset_;
    std::string name_;
};
