/*
 * Formats durations, availability dates and time left before expiry for display. Durations are
 * split into hours, minutes and seconds from whole seconds. Expiry walks a table of calendar units
 * from largest to smallest and names the unit through the main bundle's strings. The date
 * formatters are built once in function-local statics and shared by every call.
 */
#include "app/Helpers/QVDisplayHelper.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSCalendar.h"
#include "shared/Helpers/QVIntegerValue.h"

namespace {

NSDateFormatter formatterWithFormat(std::string format) {
    NSDateFormatter formatter;
    formatter.setDateFormat(std::move(format));
    return formatter;
}

struct ExpiryUnit {
    std::optional<long> NSDateComponents::*field;
    const char* key;
    // Shown when the strings table lacks the key.
    const char* englishWord;
};

// Largest first; the first with at least one whole unit is shown, else minutes.
constexpr std::array<ExpiryUnit, 5> expiryUnits = {{
    {&NSDateComponents::year, "QVShowPage.Episode.More.Year", "year"},
    {&NSDateComponents::month, "QVShowPage.Episode.More.Month", "month"},
    {&NSDateComponents::day, "QVShowPage.Episode.More.Day", "day"},
    {&NSDateComponents::hour, "QVShowPage.Episode.More.Hour", "hour"},
    {&NSDateComponents::minute, "QVShowPage.Episode.More.Minute", "minute"},
}};

int32_t wholeSeconds(double seconds) {
    // Negative seconds are raised to zero before the conversion to a 32-bit count.
    return QVIntegerValue::fromNumber<int32_t>(std::max(seconds, 0.0));
}

}  // namespace

QVDisplayHelper& QVDisplayHelper::sharedInstance() {
    static QVDisplayHelper instance;
    return instance;
}

std::string QVDisplayHelper::secondsToTimeString(double shown) const {
    const int32_t seconds = wholeSeconds(shown);
    const int32_t hours = seconds / 3600;
    // For example, 3725 seconds gives 1 hour, 2 minutes and 5 seconds, which shows as "01:02:05".
    // 65 seconds shows as "01:05".
    const int32_t minutes = (seconds / 60) % 60;
    if (hours != 0) {
        return fmt::format("{:02d}:{:02d}:{:02d}", hours, minutes, seconds % 60);
    }
    return fmt::format("{:02d}:{:02d}", minutes, seconds % 60);
}

std::string QVDisplayHelper::secondsToSimpleTimeString(double shown) const {
    const int32_t seconds = wholeSeconds(shown);
    const int32_t hours = seconds / 3600;
    const int32_t minutes = (seconds / 60) % 60;
    if (hours != 0) {
        return fmt::format("{} hr {} min", hours, minutes);
    }
    return fmt::format("{} min", minutes);
}

std::string QVDisplayHelper::dateToExpiryString(const std::optional<NSDate>& date) {
    const NSDate now = NSDate::date();
    // A date equal to now is not past, so it falls through and shows as "1 minute".
    if (!date || *date < now) {
        return "";
    }
    const NSDateComponents left =
        NSCalendar(NSCalendarIdentifier::Gregorian)
            .components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                            NSCalendarUnitHour | NSCalendarUnitMinute,
                        now, *date);
    // Minutes, at least 1, are the fallback when no unit reaches one. Less than a minute left
    // therefore reads "1 minute" rather than "0 minutes".
    const ExpiryUnit* unit = &expiryUnits.back();
    long count = std::max(left.minute.value_or(0), 1L);
    // Two days and five hours left stops at the day field and gives "2 days". Forty minutes gives
    // "40 minutes".
    for (const ExpiryUnit& candidate : expiryUnits) {
        const long value = (left.*candidate.field).value_or(0);
        if (value >= 1) {
            unit = &candidate;
            count = value;
            break;
        }
    }
    const std::string word =
        NSBundle::mainBundle()->localizedStringForKey(unit->key, unit->englishWord, std::nullopt);
    // The plural adds "s" to the looked-up word only for a count of 2 or more.
    return fmt::format("{} {}{}", count, word, count >= 2 ? "s" : "");
}

std::string QVDisplayHelper::availableStringFromDate(const std::optional<NSDate>& date) {
    if (!date) {
        return "";
    }
    const NSCalendar calendar(NSCalendarIdentifier::Gregorian);
    // Only the Gregorian year numbers are compared. A date from last December in this January gets
    // the long form, and any date of this year or a later one gets the short form.
    const bool earlierYear = calendar.component(NSCalendarUnitYear, *date) <
                             calendar.component(NSCalendarUnitYear, NSDate::date());
    return (earlierYear ? longAvailableDateFormatter() : shortAvailableDateFormatter())
        .stringFromDate(*date);
}

const NSDateFormatter& QVDisplayHelper::shortAvailableDateFormatter() {
    static const NSDateFormatter formatter = formatterWithFormat("E dd MMM");
    return formatter;
}

const NSDateFormatter& QVDisplayHelper::longAvailableDateFormatter() {
    static const NSDateFormatter formatter = formatterWithFormat("E dd MMM yyyy");
    return formatter;
}
