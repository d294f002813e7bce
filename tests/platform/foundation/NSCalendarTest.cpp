/*
 * Tests NSCalendar in several time zones: splitting a date into fields, and building a date from
 * fields that overflow or fall on a clock change. It also counts whole units between two dates,
 * drops fractions of a second, follows the default zone until given one, and bounds dates far
 * outside the calendar. The helpers fail the test through value() when a zone or a date can't be
 * made.
 */
#include "platform/foundation/NSCalendar.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// value() throws std::bad_optional_access for an unknown zone name, which fails the test.
NSCalendar calendarIn(const std::string& zoneName) {
    NSCalendar calendar;
    calendar.setTimeZone(NSTimeZone::timeZoneWithName(zoneName).value());
    return calendar;
}

// Builds a wall-clock time in the calendar's zone; the time fields default to midnight.
NSDate at(const NSCalendar& calendar, long year, long month, long day, long hour = 0,
          long minute = 0, long second = 0) {
    return calendar
        .dateFromComponents({.year = year,
                             .month = month,
                             .day = day,
                             .hour = hour,
                             .minute = minute,
                             .second = second})
        .value();
}

// Cases give fields in the order year, month, day, hour, minute, second, weekday. Weekday counts
// Sunday as 1, so 2024-03-05, a Tuesday, is 3.
constexpr unsigned allFields = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                               NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond |
                               NSCalendarUnitWeekday;

TEST(NSCalendarTest, ReadsTheFieldsOfADateInItsZone) {
    struct Case {
        std::string zone;
        NSTimeInterval date;
        NSDateComponents fields;
    };
    // 1709642096 is 12:34:56 UTC, so New York, five hours behind, reads 07:34:56 and Kolkata, five
    // and a half ahead, reads 18:04:56. -0.25 floors to 23:59:59 of the day before, rather than
    // moving toward midnight.
    const Case cases[] = {
        {"UTC", 1709642096, {2024, 3, 5, 12, 34, 56, 3}},
        {"America/New_York", 1709642096, {2024, 3, 5, 7, 34, 56, 3}},
        {"Asia/Kolkata", 1709642096, {2024, 3, 5, 18, 4, 56, 3}},
        {"Europe/London", 1719793800, {2024, 7, 1, 1, 30, 0, 2}},
        {"America/New_York", 1704069000, {2023, 12, 31, 19, 30, 0, 1}},
        {"UTC", -1, {1969, 12, 31, 23, 59, 59, 4}},
        {"UTC", -0.25, {1969, 12, 31, 23, 59, 59, 4}},
        {"Europe/London", -1, {1970, 1, 1, 0, 59, 59, 5}},  // British Standard Time, +1
        {"Asia/Kolkata", 1709251199, {2024, 3, 1, 5, 29, 59, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone + " " + std::to_string(c.date));
        const NSCalendar calendar = calendarIn(c.zone);
        EXPECT_EQ(calendar.components(allFields, NSDate(c.date)), c.fields);
        EXPECT_EQ(calendar.component(NSCalendarUnitYear, NSDate(c.date)), *c.fields.year);
    }
    // Asking for one unit leaves every other field unset.
    EXPECT_EQ(calendarIn("UTC").components(NSCalendarUnitMonth, NSDate(0)),
              NSDateComponents{.month = 1});
}

TEST(NSCalendarTest, MakesDatesFromFieldsCarryingOverflowAndSkippingClockChanges) {
    const NSCalendar london = calendarIn("Europe/London");
    struct Case {
        NSDateComponents fields;
        NSTimeInterval expected;
    };
    // Overflow carries: month 15 of 2023 is March 2024, day 0 of March is 29 February 2024, and
    // second -1 of 1 March is 23:59:59 the day before. {.year = 1970} is midnight on 1 January at
    // London's +1 offset, an hour before 0, hence -3600.
    const Case cases[] = {
        {{.year = 2024, .month = 3, .day = 5, .hour = 12, .minute = 34, .second = 56}, 1709642096},
        {{.year = 2024, .month = 7, .day = 1, .hour = 1, .minute = 30}, 1719793800},
        {{.year = 2023, .month = 15, .day = 5, .hour = 12, .minute = 34, .second = 56}, 1709642096},
        {{.year = 2024, .month = 3, .day = 0, .hour = 23, .minute = 59, .second = 59}, 1709251199},
        {{.year = 2024, .month = 3, .day = 1, .second = -1}, 1709251199},
        // 01:30 does not exist on the night the clocks go forward: read as 02:30 summer time.
        {{.year = 2026, .month = 3, .day = 29, .hour = 1, .minute = 30}, 1774747800},
        // 01:30 happens twice on the night they go back: the first, summer-time one.
        {{.year = 2026, .month = 10, .day = 25, .hour = 1, .minute = 30}, 1792888200},
        {{.year = 1970}, -3600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(london.dateFromComponents(c.fields), NSDate(c.expected)) << c.expected;
    }
    // Missing fields read as year 1, month 1, day 1, at midnight.
    EXPECT_EQ(london.dateFromComponents({}), at(london, 1, 1, 1));
    // Year 10000 is out of range, and so is four million days past 2024, some 10,951 years on.
    EXPECT_EQ(london.dateFromComponents({.year = 10000}), std::nullopt);
    EXPECT_EQ(london.dateFromComponents({.year = 2024, .day = 4'000'000}), std::nullopt);
}

TEST(NSCalendarTest, CountsWholeUnitsBetweenDates) {
    constexpr unsigned monthsDays = NSCalendarUnitMonth | NSCalendarUnitDay;
    constexpr unsigned daysHoursMinutes =
        NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute;
    constexpr unsigned everything = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                    NSCalendarUnitHour | NSCalendarUnitMinute |
                                    NSCalendarUnitSecond;
    struct Moment {
        long year, month, day, hour, minute, second;
    };
    struct Case {
        std::string zone;
        Moment from, to;
        unsigned units;
        NSDateComponents expected;
    };
    // Traced from the cases: 2026-01-31 to 03-01 is one whole month, ending at the clamped 02-28,
    // then one day. 2024-02-29 to 2025-03-01 is one year, to 2025-02-28, then one day. Units not
    // asked for fold into smaller ones, so 14 months stand for 1 year 2 months, and 8759 hours are
    // 365 × 24 less the hour short of 10:00. Counts truncate toward zero, so -90 seconds counted
    // without seconds is -1 minute.
    const Case cases[] = {
        // Month ends: a month is only whole once its day-of-month comes round.
        {"UTC",
         {2026, 1, 31, 0, 0, 0},
         {2026, 2, 28, 0, 0, 0},
         monthsDays,
         {.month = 0, .day = 28}},
        {"UTC", {2026, 1, 31, 0, 0, 0}, {2026, 3, 1, 0, 0, 0}, monthsDays, {.month = 1, .day = 1}},
        {"UTC", {2026, 1, 31, 0, 0, 0}, {2026, 3, 31, 0, 0, 0}, monthsDays, {.month = 2, .day = 0}},
        {"UTC", {2026, 1, 30, 0, 0, 0}, {2026, 3, 1, 0, 0, 0}, monthsDays, {.month = 1, .day = 1}},
        {"UTC",
         {2026, 1, 15, 10, 0, 0},
         {2026, 2, 15, 9, 59, 0},
         monthsDays | NSCalendarUnitHour | NSCalendarUnitMinute,
         {.month = 0, .day = 30, .hour = 23, .minute = 59}},
        {"UTC",
         {2024, 2, 29, 0, 0, 0},
         {2025, 2, 28, 0, 0, 0},
         NSCalendarUnitYear | NSCalendarUnitDay,
         {.year = 0, .day = 365}},
        {"UTC",
         {2024, 2, 29, 0, 0, 0},
         {2025, 3, 1, 0, 0, 0},
         NSCalendarUnitYear | NSCalendarUnitDay,
         {.year = 1, .day = 1}},
        {"UTC",
         {2024, 3, 5, 10, 0, 0},
         {2025, 5, 6, 12, 30, 15},
         everything,
         {.year = 1, .month = 2, .day = 1, .hour = 2, .minute = 30, .second = 15}},
        {"UTC",
         {2024, 3, 5, 10, 0, 0},
         {2025, 5, 6, 12, 30, 15},
         NSCalendarUnitMonth,
         {.month = 14}},
        {"UTC",
         {2024, 3, 5, 10, 0, 0},
         {2026, 3, 5, 9, 0, 0},
         NSCalendarUnitYear | NSCalendarUnitHour,
         {.year = 1, .hour = 8759}},
        // Later to earlier: the same counts, negative.
        {"UTC",
         {2026, 3, 1, 0, 0, 0},
         {2026, 1, 31, 0, 0, 0},
         monthsDays,
         {.month = -1, .day = -1}},
        {"UTC",
         {2026, 1, 1, 0, 1, 30},
         {2026, 1, 1, 0, 0, 0},
         daysHoursMinutes,
         {.day = 0, .hour = 0, .minute = -1}},
        // Days are calendar days in the zone, whatever the clocks do.
        {"Europe/London",
         {2026, 3, 28, 12, 0, 0},
         {2026, 3, 29, 12, 0, 0},
         daysHoursMinutes,
         {.day = 1, .hour = 0, .minute = 0}},
        {"Europe/London",
         {2026, 3, 28, 12, 0, 0},
         {2026, 3, 29, 12, 0, 0},
         NSCalendarUnitHour,
         {.hour = 23}},
        {"Europe/London",
         {2026, 3, 28, 12, 0, 0},
         {2026, 3, 29, 11, 59, 0},
         daysHoursMinutes,
         {.day = 0, .hour = 22, .minute = 59}},
        {"Europe/London",
         {2026, 10, 24, 12, 0, 0},
         {2026, 10, 25, 12, 0, 0},
         daysHoursMinutes,
         {.day = 1, .hour = 0, .minute = 0}},
        {"Europe/London",
         {2026, 10, 24, 12, 0, 0},
         {2026, 10, 25, 12, 0, 0},
         NSCalendarUnitHour,
         {.hour = 25}},
        {"America/New_York",
         {2026, 3, 7, 23, 30, 0},
         {2026, 3, 8, 23, 0, 0},
         daysHoursMinutes,
         {.day = 0, .hour = 22, .minute = 30}},
        {"America/New_York",
         {2026, 2, 8, 2, 30, 0},
         {2026, 3, 8, 3, 30, 0},
         everything,
         {.year = 0, .month = 1, .day = 0, .hour = 0, .minute = 0, .second = 0}},
    };
    // Dates are built on the zone's wall clock. So London's 28 to 29 March 2026 is one day yet 23
    // elapsed hours, and 24 to 25 October is 25 hours. New York's 03-07 23:30 to 03-08 23:00 is
    // 22h30m elapsed, since 02:30 on 03-08 does not exist, and the month from 02-08 02:30
    // therefore lands on 03:30.
    for (const Case& c : cases) {
        const NSCalendar calendar = calendarIn(c.zone);
        const NSDate from = at(calendar, c.from.year, c.from.month, c.from.day, c.from.hour,
                               c.from.minute, c.from.second);
        const NSDate to =
            at(calendar, c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second);
        EXPECT_EQ(calendar.components(c.units, from, to), c.expected)
            << c.zone << " " << c.from.year << "-" << c.from.month << "-" << c.from.day << " to "
            << c.to.year << "-" << c.to.month << "-" << c.to.day;
    }
}

TEST(NSCalendarTest, TruncatesFractionsOfASecond) {
    const NSCalendar utc = calendarIn("UTC");
    // from is 10:00:00.75 and to is 10:00:00.5 the next day, 23:59:59.75 apart. The fraction is
    // dropped, and likewise 89.9 seconds make one whole minute.
    const NSDate from = at(utc, 2026, 1, 1, 10).dateByAddingTimeInterval(0.75);
    const NSDate to = at(utc, 2026, 1, 2, 10).dateByAddingTimeInterval(0.5);
    EXPECT_EQ(utc.components(NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
                                 NSCalendarUnitSecond,
                             from, to),
              (NSDateComponents{.day = 0, .hour = 23, .minute = 59, .second = 59}));
    EXPECT_EQ(utc.components(NSCalendarUnitMinute, from, from.dateByAddingTimeInterval(89.9)),
              NSDateComponents{.minute = 1});
}

TEST(NSCalendarTest, FollowsTheDefaultTimeZoneUntilGivenOne) {
    // Built with no zone, the calendar reads the default zone on each call, so a later change of
    // default moves its hours. Setting a zone on the calendar ends that.
    NSCalendar calendar;
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Kolkata").value());
    EXPECT_EQ(calendar.component(NSCalendarUnitHour, NSDate(1709642096)), 18);
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York").value());
    EXPECT_EQ(calendar.component(NSCalendarUnitHour, NSDate(1709642096)), 7);
    calendar.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
    EXPECT_EQ(calendar.component(NSCalendarUnitHour, NSDate(1709642096)), 12);
}

TEST(NSCalendarTest, KeepsDatesFarOutOfRangeWithinTheCalendar) {
    const NSCalendar utc = calendarIn("UTC");
    // Seconds far beyond the calendar, even infinity, still give finite fields; the exact years
    // are pinned here.
    EXPECT_EQ(utc.component(NSCalendarUnitYear, NSDate(1e300)), 11476);
    const NSDateComponents difference = utc.components(
        NSCalendarUnitYear, NSDate(0), NSDate(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(difference.year, 9506);
}

}  // namespace
