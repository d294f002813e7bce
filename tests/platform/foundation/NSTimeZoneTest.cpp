/*
 * Checks time zones of three kinds: looked up by name, built from a fixed offset, and taken from
 * the TZ variable. Zones from TZ are compared with the offsets that the C library's localtime_r
 * gives. Tests change TZ through ScopedEnvironment and then call tzset, so the C library does not
 * keep a zone cached from an earlier case.
 */
#include "platform/foundation/NSTimeZone.h"

#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/foundation/ScopedEnvironment.h"

namespace {

using namespace lumora::test;

TEST(NSTimeZoneTest, GivesTheOffsetInForceAtADate) {
    struct Case {
        std::string zone;
        NSTimeInterval date;
        long offset;
    };
    // The first instant falls in March and the second on 1 July 2024, so London and New York show
    // their winter and summer offsets. -1 checks an instant just before the epoch, where London's
    // expected offset is 3600.
    const Case cases[] = {
        {"Europe/London", 1709642096, 0},         {"Europe/London", 1719793800, 3600},
        {"America/New_York", 1709642096, -18000}, {"America/New_York", 1719793800, -14400},
        {"Asia/Kolkata", 1709642096, 19800},      {"Europe/London", -1, 3600},
    };
    for (const Case& c : cases) {
        const NSTimeZone zone = NSTimeZone::timeZoneWithName(c.zone).value();
        EXPECT_EQ(zone.name(), c.zone);
        EXPECT_EQ(zone.secondsFromGMTForDate(NSDate(c.date)), c.offset) << c.zone << " " << c.date;
    }
}

TEST(NSTimeZoneTest, UnknownNamesGiveNoZone) {
    for (const char* name : {"", "Nowhere/City", "europe/london x", "../../etc/passwd"}) {
        EXPECT_EQ(NSTimeZone::timeZoneWithName(name), std::nullopt) << name;
    }
}

TEST(NSTimeZoneTest, FixedOffsetsAreNamedFromGMT) {
    // A fixed-offset zone is named GMT plus a sign and four digits of hours and minutes. For
    // example, -34200 seconds is 9 h 30 min west, so the name is GMT-0930. The offset holds at any
    // date, and local seconds convert to an instant by subtracting it.
    const std::pair<long, std::string> cases[] = {
        {0, "GMT"}, {19800, "GMT+0530"}, {-3600, "GMT-0100"}, {-34200, "GMT-0930"}};
    for (const auto& [offset, name] : cases) {
        const NSTimeZone zone = NSTimeZone::timeZoneForSecondsFromGMT(offset);
        EXPECT_EQ(zone.name(), name);
        EXPECT_EQ(zone.secondsFromGMTForDate(NSDate(1719793800)), offset);
        EXPECT_EQ(zone.dateForLocalSeconds(1000), NSDate(1000 - offset));
    }
}

// A leading colon in TZ is dropped, and an empty TZ reads as offset 0. An unknown name still
// yields a zone with a non-empty name.
TEST(NSTimeZoneTest, SystemZoneComesFromTZ) {
    {
        const ScopedEnvironment tz("TZ", "Asia/Tokyo");
        EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "Asia/Tokyo");
    }
    {
        const ScopedEnvironment tz("TZ", ":Europe/Paris");
        EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "Europe/Paris");
    }
    {
        const ScopedEnvironment tz("TZ", "");
        EXPECT_EQ(NSTimeZone::systemTimeZone().secondsFromGMTForDate(NSDate(1719793800)), 0);
    }
    const ScopedEnvironment tz("TZ", "No/Such_Zone");
    EXPECT_FALSE(NSTimeZone::systemTimeZone().name().empty());
}

// The offsets the C library gives under the TZ in force now, in January and July of 2024 and of
// 2060, past the zone files' listed changes.
void expectTheCLibrarysOffsets(const NSTimeZone& zone, const std::string& tzValue) {
    // localtime_r is not required to reread TZ, so tzset makes the C library pick up the value
    // this case set.
    tzset();
    for (const std::time_t instant : {1704067200L, 1719792000L, 2840140800L, 2855865600L}) {
        std::tm local{};
        // tm_gmtoff counts seconds east of UTC, the same sign that secondsFromGMTForDate uses.
        localtime_r(&instant, &local);
        EXPECT_EQ(zone.secondsFromGMTForDate(NSDate(static_cast<NSTimeInterval>(instant))),
                  local.tm_gmtoff)
            << tzValue << " " << instant;
    }
}

// The C library reads the same zone: the one TZ names, or the machine's own without it.
TEST(NSTimeZoneTest, TheSystemZoneKeepsItsSummerTimeAsTheCLibraryDoes) {
    // The empty optional unsets TZ, so both sides fall back to the machine's own zone.
    for (const std::optional<std::string>& tzValue :
         {std::optional<std::string>("Europe/London"),
          std::optional<std::string>(":America/New_York"),
          std::optional<std::string>("Australia/Sydney"), std::optional<std::string>()}) {
        const ScopedEnvironment tz("TZ", tzValue);
        expectTheCLibrarysOffsets(NSTimeZone::systemTimeZone(), tzValue.value_or("(none)"));
    }
    // Rereads TZ after the scopes have restored it, so later C library calls do not keep the last
    // zone used here.
    tzset();
}

// A TZ that names no zone file is a rule, read as the C library reads it, and names the zone.
TEST(NSTimeZoneTest, ATZRuleIsTheSystemZone) {
    // POSIX rules count hours west with the sign flipped, so JST-9 is nine hours east. Angle
    // brackets quote names that contain digits or signs. The M month.week.day parts, each with an
    // optional /time, give the dates on which summer time starts and ends.
    for (const std::string rule :
         {"JST-9", "<+0530>-5:30", "<-03>3", "CET-1CEST,M3.5.0,M10.5.0/3",
          "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", "AEST-10AEDT,M10.1.0,M4.1.0/3"}) {
        const ScopedEnvironment tz("TZ", rule);
        const NSTimeZone zone = NSTimeZone::systemTimeZone();
        EXPECT_EQ(zone.name(), rule);
        expectTheCLibrarysOffsets(zone, rule);
    }
    tzset();
}

TEST(NSTimeZoneTest, DefaultZoneIsTheSetOneUntilReset) {
    // Until one is set, the default zone follows the system zone from TZ, and resetting it makes
    // it follow TZ again.
    const ScopedEnvironment tz("TZ", "America/New_York");
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/London").value());
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Europe/London");
    NSTimeZone::resetDefaultTimeZone();
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
}

}  // namespace
