#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

// Durations, availability dates and the time left before an episode expires, as the screens
// show them. The date formatters follow the device's locale and time zone. Main thread.
class QVDisplayHelper {
  public:
    static QVDisplayHelper& sharedInstance();

    // "01:05", or "01:00:00" from an hour on; hours are not capped at 24. Seconds come from the
    // service or the player as they are: fractions are dropped, NaN and negatives show as zero
    // and what is beyond 2^31 as its largest.
    std::string secondsToTimeString(double seconds) const;
    // "5 min", or "1 hr 5 min" from an hour on; leftover seconds are dropped.
    std::string secondsToSimpleTimeString(double seconds) const;

    // The time left until `date` in its largest whole unit ("2 days", "1 minute"); the empty
    // string for a past date or no date.
    static std::string dateToExpiryString(const std::optional<NSDate>& date);
    // "Tue 05 Mar" for a date of this year or later, "Tue 05 Mar 2024" for an earlier year; the
    // empty string for no date.
    static std::string availableStringFromDate(const std::optional<NSDate>& date);

    // "E dd MMM" and "E dd MMM yyyy", made once.
    static const NSDateFormatter& shortAvailableDateFormatter();
    static const NSDateFormatter& longAvailableDateFormatter();

  private:
    QVDisplayHelper() = default;
};
