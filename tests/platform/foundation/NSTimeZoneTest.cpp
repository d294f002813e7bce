#include "platform/foundation/NSTimeZone.h"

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
    const std::pair<long, std::string> cases[] = {
        {0, "GMT"}, {19800, "GMT+0530"}, {-3600, "GMT-0100"}, {-34200, "GMT-0930"}};
    for (const auto& [offset, name] : cases) {
        const NSTimeZone zone = NSTimeZone::timeZoneForSecondsFromGMT(offset);
        EXPECT_EQ(zone.name(), name);
        EXPECT_EQ(zone.secondsFromGMTForDate(NSDate(1719793800)), offset);
        EXPECT_EQ(zone.dateForLocalSeconds(1000), NSDate(1000 - offset));
    }
}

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

TEST(NSTimeZoneTest, DefaultZoneIsTheSetOneUntilReset) {
    const ScopedEnvironment tz("TZ", "America/New_York");
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/London").value());
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Europe/London");
    NSTimeZone::resetDefaultTimeZone();
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
}

}  // namespace
