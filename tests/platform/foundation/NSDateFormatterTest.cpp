/*
 * Checks a date formatter in both directions: it writes an instant as text by a pattern of letter
 * runs and quoted literals, and it reads text back only when the whole text fits the pattern. Most
 * cases go through a helper that pins the zone to London, so the expected text does not depend on
 * the machine. The locale then varies the names and day-period forms. Reading cases fix the clock,
 * because two-digit years are placed relative to now. The last test sets the process-wide default
 * zone and current locale and leaves them set.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace {

// 2024-03-05 19:05:09 in London (GMT), a Tuesday.
constexpr NSTimeInterval tuesdayEvening = 1709665509;

// Builds a fresh formatter for each case, so no setting carries over between cases. If the zone
// lookup fails, value() throws std::bad_optional_access, and the test fails instead of quietly
// using the device zone.
NSDateFormatter londonFormatter(const std::string& format, const std::string& locale = "en_GB") {
    NSDateFormatter formatter;
    formatter.setDateFormat(format);
    formatter.setLocale(NSLocale(locale));
    formatter.setTimeZone(NSTimeZone::timeZoneWithName("Europe/London").value());
    return formatter;
}

TEST(NSDateFormatterTest, WritesDatesByPattern) {
    struct Case {
        std::string format, locale;
        NSTimeInterval date;
        std::string expected;
    };
    // A doubled quote is an apostrophe both inside and outside quoted text. Five letters give the
    // one-letter narrow form, and an unknown run such as QQ is copied as written. h writes
    // midnight and noon as 12: 1709597220 is 420 seconds past London midnight on the 5th, so it
    // gives 12:07 AM.
    const Case cases[] = {
        {"E dd MMM yyyy", "en_GB", tuesdayEvening, "Tue 05 Mar 2024"},
        {"E dd MMM", "en_US", tuesdayEvening, "Tue 05 Mar"},
        {"E, dd MMM yyyy", "en_US", tuesdayEvening, "Tue, 05 Mar 2024"},
        {"HH:mm", "en_GB", tuesdayEvening, "19:05"},
        {"h:mm a", "en_US", tuesdayEvening, "7:05 PM"},
        {"h:mma", "en_GB", tuesdayEvening, "7:05pm"},
        {"h:mma", "en_US_POSIX", tuesdayEvening, "7:05PM"},
        {"dd/MM/yyyy", "en_GB", tuesdayEvening, "05/03/2024"},
        {"EEEE d MMMM yy", "en_GB", tuesdayEvening, "Tuesday 5 March 24"},
        {"EEEEE MMMMM", "en_GB", tuesdayEvening, "T M"},
        {"y-M-d H:m:s", "en_GB", tuesdayEvening, "2024-3-5 19:5:9"},
        {"hh 'o''clock' a", "en_US", tuesdayEvening, "07 o'clock PM"},
        {"'yyyy' yyyy ''HH''", "en_GB", tuesdayEvening, "yyyy 2024 '19'"},
        {"yyyy QQ", "en_GB", tuesdayEvening, "2024 QQ"},
        {"h:mm a", "en_US", 1709597220, "12:07 AM"},
        {"h:mm a", "en_US", 1709640000, "12:00 PM"},
        // 2024-07-01 23:30 UTC is already the 2nd in London's summer time.
        {"dd/MM HH:mm EEE", "en_GB", 1719876600, "02/07 00:30 Tue"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(londonFormatter(c.format, c.locale).stringFromDate(NSDate(c.date)), c.expected)
            << c.format;
    }
}

TEST(NSDateFormatterTest, ReadsDatesByPattern) {
    // Years read from two digits are placed near this clock: 24 gives 2024 and 45 gives 2045, but
    // 50 gives 1950, which is a negative interval.
    const ManualClockScope clock(1772000000);  // February 2026, for two-digit years
    struct Case {
        std::string format, text;
        NSTimeInterval expected;
    };
    // Names are read regardless of case, and a full month name fits MMM. Fields the pattern lacks
    // come from 2000-01-01 at midnight in London, which is why HH:mm alone lands on that day.
    const Case cases[] = {
        {"E dd MMM yyyy", "Tue 05 Mar 2024", 1709596800},
        {"E dd MMM yyyy", "tue 5 MARCH 2024", 1709596800},
        {"EEEE d MMMM yyyy", "Tuesday 5 March 2024", 1709596800},
        {"dd/MM/yyyy HH:mm", "05/03/2024 19:05", 1709665500},
        {"h:mma dd/MM/yyyy", "7:05pm 05/03/2024", 1709665500},
        {"h:mm a dd/MM/yyyy", "7:05 PM 05/03/2024", 1709665500},
        {"h:mm a dd/MM/yyyy", "12:07 am 05/03/2024", 1709597220},
        {"yyyyMMddHHmmss", "20240305190509", tuesdayEvening},
        {"'on' d/M/y", "on 5/3/2024", 1709596800},
        {"HH:mm", "10:30", 946722600},  // 2000-01-01
        {"dd/MM/yy", "05/03/24", 1709596800},
        {"dd/MM/yy", "05/03/45", 2372284800},
        {"dd/MM/yy", "05/03/50", -625708800},
        // 01:30 is skipped when the clocks go forward: read as 02:30 summer time.
        {"dd/MM/yyyy HH:mm", "29/03/2026 01:30", 1774747800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(londonFormatter(c.format).dateFromString(c.text), NSDate(c.expected))
            << c.format << " <- " << c.text;
    }
}

// Each of these gives nullopt rather than a rolled-over date: stray spaces, a weekday that
// disagrees with the date, a day that does not exist in that month or year (such as 29/02/2023),
// hours or minutes out of range, a 12-hour value of 0 or 13, and a missing literal.
TEST(NSDateFormatterTest, RefusesTextThatDoesNotMatchThePatternWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {"E dd MMM yyyy", "Mon 05 Mar 2024"},
        {"E dd MMM yyyy", "Tue 05 Mar 2024 "},
        {"E dd MMM yyyy", " Tue 05 Mar 2024"},
        {"E dd MMM yyyy", "Tue 05 Foo 2024"},
        {"E dd MMM yyyy", "Tue 05 Mar"},
        {"dd/MM/yyyy", ""},
        {"dd/MM/yyyy", "31/02/2024"},
        {"dd/MM/yyyy", "29/02/2023"},
        {"dd/MM/yyyy", "00/01/2024"},
        {"dd/MM/yyyy", "05/13/2024"},
        {"dd/MM/yyyy", "05-03-2024"},
        {"dd/MM/yyyy", "005/03/2024"},
        {"dd/MM/yyyy", "05/03/"},
        {"dd/MM/yyyy", "05/03/20x4"},
        {"HH:mm", "24:00"},
        {"HH:mm", "12:60"},
        {"HH:mm", "1230"},
        {"HH:mm:ss", "12:30:60"},
        {"h:mm a", "0:30 PM"},
        {"h:mm a", "13:30 PM"},
        {"h:mm a", "7:05 XM"},
        {"yyyyMMdd", "202403"},
        {"yyyyMMdd", "2024-03-05"},
        {"'at' HH", "on 10"},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(londonFormatter(format).dateFromString(text), std::nullopt)
            << format << " <- " << text;
    }
}

// New York is five hours behind London here, so 19:05 becomes 2:05PM. Kolkata is 5:30 ahead, so it
// becomes 00:35 on the 6th, which en_GB writes as 12:35am. The formatter reads the defaults at
// each call, not when it is built, until its own zone and locale are set.
TEST(NSDateFormatterTest, FollowsTheDevicesZoneAndLocaleUntilGivenOnes) {
    NSDateFormatter formatter;
    formatter.setDateFormat("h:mma");
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/New_York").value());
    NSLocale::setCurrentLocale(NSLocale("en_US"));
    EXPECT_EQ(formatter.stringFromDate(NSDate(tuesdayEvening)), "2:05PM");
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Kolkata").value());
    NSLocale::setCurrentLocale(NSLocale("en_GB"));
    EXPECT_EQ(formatter.stringFromDate(NSDate(tuesdayEvening)), "12:35am");
    EXPECT_EQ(formatter.dateFromString("12:35am"), NSDate(946667100));  // 2000-01-01 in Kolkata
    formatter.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
    formatter.setLocale(NSLocale("en_US"));
    EXPECT_EQ(formatter.stringFromDate(NSDate(tuesdayEvening)), "7:05PM");
}

}  // namespace
