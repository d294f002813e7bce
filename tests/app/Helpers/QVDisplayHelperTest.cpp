/*
 * Checks the display helper's text formats: durations as a clock and as prose, the time left until
 * an expiry date, and short and long availability dates. The fixture pins the current locale and
 * default time zone for each test and restores them afterwards. It also holds a manual clock fixed
 * at one instant, so "now" does not move during a test. Dates are built in the pinned zone through
 * london(). One test points the resources folder at a temporary strings table to check how missing
 * units fall back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "app/Helpers/QVDisplayHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/platform/foundation/ScopedEnvironment.h"
#include "tests/platform/foundation/TemporaryFolder.h"

namespace {

using namespace lumora::test;

// The device's locale and zone pinned, and the clock at 14 June 2026, 12:00 in London.
class QVDisplayHelperTest : public testing::Test {
  protected:
    QVDisplayHelperTest() {
        // london() reads the current calendar, so the zone set here decides which instant each
        // built date stands for.
        NSLocale::setCurrentLocale(NSLocale("en_GB"));
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Europe/London"));
    }
    // Both are reset so that later tests in the same process are not formatted in this locale and
    // zone.
    ~QVDisplayHelperTest() override {
        NSLocale::resetCurrentLocale();
        NSTimeZone::resetDefaultTimeZone();
    }

    // Hour defaults to noon, the same local time as the pinned clock, so a date given only by day
    // lies a whole number of days from now. The result is dereferenced on the assumption that the
    // components always form a valid date.
    static NSDate london(long year, long month, long day, long hour = 12, long minute = 0,
                         long second = 0) {
        return *NSCalendar::currentCalendar().dateFromComponents({.year = year,
                                                                  .month = month,
                                                                  .day = day,
                                                                  .hour = hour,
                                                                  .minute = minute,
                                                                  .second = second});
    }

    ManualClockScope clock_{1'781'434'800.0};  // 2026-06-14 11:00:00 UTC
};

TEST_F(QVDisplayHelperTest, DurationsAsClockAndProse) {
    // The clock form shows hours only from 3600 up and never wraps them into days. The prose
    // truncates to whole minutes: 3725 is 1 h 2 min 5 s, so 01:02:05 and 1 hr 2 min, and 65.9
    // drops its fraction to 01:05. Negative values and NaN read as zero, while 1e308 and infinity
    // give the same capped text.
    struct Case {
        double seconds;
        const char* clock;
        const char* prose;
    };
    // Durations and positions come from the service and the player as they are.
    const Case cases[] = {
        {0, "00:00", "0 min"},
        {59, "00:59", "0 min"},
        {65, "01:05", "1 min"},
        {3599, "59:59", "59 min"},
        {3600, "01:00:00", "1 hr 0 min"},
        {3725, "01:02:05", "1 hr 2 min"},
        {90000, "25:00:00", "25 hr 0 min"},
        {65.9, "01:05", "1 min"},
        {-65, "00:00", "0 min"},
        {std::nan(""), "00:00", "0 min"},
        {1e308, "596523:14:07", "596523 hr 14 min"},
        {std::numeric_limits<double>::infinity(), "596523:14:07", "596523 hr 14 min"},
        {-1e308, "00:00", "0 min"},
    };
    const QVDisplayHelper& helper = QVDisplayHelper::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(helper.secondsToTimeString(c.seconds), c.clock);
        EXPECT_EQ(helper.secondsToSimpleTimeString(c.seconds), c.prose);
    }
}

TEST_F(QVDisplayHelperTest, TimeLeftInItsLargestWholeUnit) {
    // now is read once from the pinned clock, so every offset is measured from the instant the
    // helper also sees.
    const NSDate now = NSDate::date();
    struct Case {
        const char* what;
        std::optional<NSDate> date;
        const char* expected;
    };
    // Time left is rounded down to its largest whole unit, but never below 1 minute while the date
    // is not past. So 90 seconds gives 1 minute, two days and five hours gives 2 days, and 13
    // months gives 1 year. No date, or a past one, gives empty text.
    const Case cases[] = {
        {"no date", std::nullopt, ""},
        {"a past date", now.dateByAddingTimeInterval(-1), ""},
        {"now", now, "1 minute"},
        {"30 seconds ahead", now.dateByAddingTimeInterval(30), "1 minute"},
        {"90 seconds ahead", now.dateByAddingTimeInterval(90), "1 minute"},
        {"59 minutes ahead", now.dateByAddingTimeInterval(59 * 60), "59 minutes"},
        {"an hour ahead", now.dateByAddingTimeInterval(3600), "1 hour"},
        {"two days and five hours ahead", london(2026, 6, 16, 17), "2 days"},
        {"a month ahead", london(2026, 7, 14), "1 month"},
        {"11 months and 30 days ahead", london(2027, 6, 13), "11 months"},
        {"13 months ahead", london(2027, 7, 14), "1 year"},
        {"three years ahead", london(2029, 6, 14), "3 years"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVDisplayHelper::dateToExpiryString(c.date), c.expected);
    }
}

// The day word comes from the strings table and is made plural by adding s ("jour" becomes "3
// jours"). Units the table lacks fall back to English words.
TEST_F(QVDisplayHelperTest, TimeLeftFallsBackToEnglishUnitsWhenTheStringsTableLacksThem) {
    TemporaryFolder bundle;
    // A minimal bundle: an empty Info.json and an English strings table holding only the day key.
    std::filesystem::create_directory(bundle / "en.lproj");
    std::ofstream(bundle / "Info.json") << "{}";
    std::ofstream(bundle / "en.lproj/Localizable.json")
        << R"({"QVShowPage.Episode.More.Day": "jour"})";
    // The resources folder is pointed at the temporary bundle and the cached main bundle is
    // dropped so it loads from there. The reset at the end drops it again, so later tests do not
    // read this bundle.
    ScopedEnvironment resources("LUMORA_RESOURCES_DIR", bundle.path().string());
    NSBundle::resetMainBundle();

    // Three days ahead at noon, so the unit is days and the table's word is used.
    EXPECT_EQ(QVDisplayHelper::dateToExpiryString(london(2026, 6, 17)), "3 jours");
    EXPECT_EQ(QVDisplayHelper::dateToExpiryString(london(2026, 6, 14, 15)), "3 hours");
    EXPECT_EQ(QVDisplayHelper::dateToExpiryString(london(2028, 1, 1)), "1 year");
    NSBundle::resetMainBundle();
}

TEST_F(QVDisplayHelperTest, AvailabilityDatesShowTheYearOnlyForEarlierYears) {
    struct Case {
        const char* what;
        std::optional<NSDate> date;
        const char* expected;
    };
    // Dates in the current year or any later year use the short format; only an earlier year adds
    // the year, so next January still shows none.
    const Case cases[] = {
        {"last December", london(2025, 12, 31, 23, 30), "Wed 31 Dec 2025"},
        {"earlier this year", london(2026, 1, 1, 0, 10), "Thu 01 Jan"},
        {"next January", london(2027, 1, 5), "Tue 05 Jan"},
        {"no date", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVDisplayHelper::availableStringFromDate(c.date), c.expected);
    }
}

TEST_F(QVDisplayHelperTest, AvailabilityDatesFollowTheDevicesTimeZone) {
    // 23:30 on New Year's Eve in London is already next year in Berlin.
    const NSDate newYearsEve = london(2025, 12, 31, 23, 30);
    // Only the zone changes after the date is built, so the same instant is now formatted in
    // Berlin's local time.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Europe/Berlin"));
    EXPECT_EQ(QVDisplayHelper::availableStringFromDate(newYearsEve), "Thu 01 Jan");
}

TEST_F(QVDisplayHelperTest, FormattersAreMadeOnceWithTheirPatterns) {
    // Both calls return the same object, so the formatter is built once and then shared.
    EXPECT_EQ(&QVDisplayHelper::shortAvailableDateFormatter(),
              &QVDisplayHelper::shortAvailableDateFormatter());
    EXPECT_EQ(QVDisplayHelper::shortAvailableDateFormatter().dateFormat(), "E dd MMM");
    EXPECT_EQ(QVDisplayHelper::longAvailableDateFormatter().dateFormat(), "E dd MMM yyyy");
}

}  // namespace
