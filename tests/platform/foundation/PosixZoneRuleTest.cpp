/*
 * Compares PosixZoneRule with the C library's own reading of the same rule string as TZ, sampling
 * instants across a long span. A second test lists strings the parser must refuse.
 */
#include "platform/foundation/PosixZoneRule.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/foundation/ScopedEnvironment.h"

namespace {

using namespace lumora::test;

// The C library reads a rule given as TZ itself: both must agree on every instant, and the
// periods must hold the instants they are asked for.
TEST(PosixZoneRuleTest, AgreesWithTheCLibrary) {
    // The rules mix M, Jn and plain-n day forms. They also use negative and over-24-hour change
    // times, angle-bracket names and offsets with minutes.
    for (const char* text : {"GMT0BST,M3.5.0/1,M10.5.0", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                             "<-02>2<-01>,M3.5.0/-1,M10.5.0/0", "IST-2IDT,M3.4.4/26,M10.5.0",
                             "NZST-12:00NZDT-13,M9.5.0,M4.1.0/3", "XST3XDT,J60/1:30,300/23:59:59",
                             "<+0330>-3:30", "EST5EDT,M3.2.0,M11.1.0"}) {
        const auto rule = PosixZoneRule::parse(text);
        ASSERT_TRUE(rule) << text;
        // tzset must run after TZ changes so that localtime_r reads the new rule. The scope puts
        // TZ back at the end of each loop pass.
        const ScopedEnvironment tz("TZ", text);
        tzset();
        // A step of 449293 seconds is a little over five days, so successive samples drift across
        // weekdays and land in each change's week.
        for (std::time_t instant = 0; instant < 4102444800; instant += 449293) {
            std::tm local{};
            localtime_r(&instant, &local);
            const TimeZonePeriod period = rule->periodAt(instant);
            // tm_gmtoff is in seconds east of UTC, the same sign as period.offset.
            ASSERT_EQ(period.offset, local.tm_gmtoff) << text << " at " << instant;
            ASSERT_LE(period.begin, instant) << text;
            ASSERT_GT(period.end, instant) << text;
        }
    }
    // TZ has been restored by now, and calling tzset again makes the C library drop the last rule
    // tried.
    tzset();
}

TEST(PosixZoneRuleTest, RefusesWhatIsNotARule) {
    for (const char* text :
         {"", "AB0", "<AB>0", "<ABC", "GMT", "GMT0BST", "EST5EDT4", "GMT0BST,M13.1.0,M10.5.0",
          "GMT0BST,M3.6.0,M10.5.0", "GMT0BST,M3.5.7,M10.5.0", "GMT0BST,M3.5.0/168,M10.5.0",
          "GMT0BST,J0,M10.5.0", "GMT0BST,366,M10.5.0", "GMT0BST,M3.5.0", "GMT25",
          "GMT0BST,M3.5.0,M10.5.0x", "GMT0:60"}) {
        // Among these are names without offsets, a summer name without change dates, out-of-range
        // month, week, day or hour, J0, day 366, a single change date, offset 25, minute 60 and
        // trailing text.
        EXPECT_FALSE(PosixZoneRule::parse(text)) << text;
    }
}

}  // namespace
