#include "platform/foundation/TimeZoneRules.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/foundation/ScopedEnvironment.h"

namespace {

using namespace lumora::test;

std::string zoneFileBytes(const std::string& name) {
    std::ifstream file("/usr/share/zoneinfo/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void appendBigEndian(std::string& bytes, long long value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>(value >> shift & 0xff));
    }
}

std::string header(char version, long long transitions, long long types) {
    std::string bytes = std::string("TZif") + version + std::string(15, '\0');
    for (const long long count : {0LL, 0LL, 0LL, transitions, types, 1LL}) {
        appendBigEndian(bytes, count, 4);
    }
    return bytes;
}

// A version 2 zone file: an empty first block, then transitions (instant, type) between the
// types' offsets, then the rule that follows them.
std::string zoneFile(const std::vector<std::pair<long long, unsigned char>>& transitions,
                     const std::vector<long>& offsets, const std::string& rule) {
    std::string bytes = header('2', 0, 1) + std::string(6, '\0') + '\0';
    bytes += header('2', static_cast<long long>(transitions.size()),
                    static_cast<long long>(offsets.size()));
    for (const auto& [instant, type] : transitions) {
        appendBigEndian(bytes, instant, 8);
    }
    for (const auto& [instant, type] : transitions) {
        bytes.push_back(static_cast<char>(type));
    }
    for (const long offset : offsets) {
        appendBigEndian(bytes, offset, 4);
        bytes += std::string(2, '\0');
    }
    return bytes + '\0' + "\n" + rule + "\n";
}

// The C library reads the same files on its own: both must give every instant the same offset,
// past the files' last transitions (2037) too, where the rule at the end of each file applies.
TEST(TimeZoneRulesTest, AgreesWithTheCLibraryFrom1950To2100) {
    for (const char* name :
         {"Europe/London", "America/New_York", "Australia/Sydney", "Europe/Dublin", "Asia/Kolkata",
          "America/Sao_Paulo", "Pacific/Apia", "Pacific/Chatham", "UTC"}) {
        const auto rules = TimeZoneRules::named(name);
        ASSERT_NE(rules, nullptr) << name;
        const ScopedEnvironment tz("TZ", std::string(":") + name);
        tzset();
        // Steps of a little over five days meet every change's week in turn.
        for (std::time_t instant = -631152000; instant < 4102444800; instant += 449293) {
            std::tm local{};
            localtime_r(&instant, &local);
            ASSERT_EQ(rules->offsetAt(instant), local.tm_gmtoff) << name << " at " << instant;
        }
    }
    tzset();
}

TEST(TimeZoneRulesTest, ReadsWallClockTimesAcrossTheChanges) {
    const auto london = TimeZoneRules::named("Europe/London");
    ASSERT_NE(london, nullptr);
    struct Case {
        long long local;
        long offset;
    };
    // 2024-03-31 01:30 is skipped, 2024-10-27 01:30 happens twice; 2090 is read by the rule.
    const Case cases[] = {
        {1711848600, 0},     // 2024-03-31 01:30: the offset from before the change
        {1711845000, 0},     // 00:30 that night
        {1711855800, 3600},  // 03:30
        {1729992600, 3600},  // 2024-10-27 01:30: the first, summer-time one
        {1729996200, 0},     // 02:30
        {3803112600, 3600},  // 2090-07-07 12:10
        {3819443400, 0},     // 2091-01-12 12:30
    };
    for (const Case& c : cases) {
        EXPECT_EQ(london->offsetForLocalTime(c.local), c.offset) << c.local;
    }
}

TEST(TimeZoneRulesTest, ReadsTransitionsThenTheFilesRule) {
    // +1 h from 1000, +2 h from 2000, then always +3 h by the rule.
    const auto rules =
        TimeZoneRules::fromTZif(zoneFile({{1000, 1}, {2000, 2}}, {0, 3600, 7200}, "<+03>-3"));
    ASSERT_NE(rules, nullptr);
    const std::pair<long long, long> cases[] = {
        {-5000000000, 0}, {999, 0}, {1000, 3600}, {1999, 3600}, {2000, 10800}, {5000000000, 10800}};
    for (const auto& [instant, offset] : cases) {
        EXPECT_EQ(rules->offsetAt(instant), offset) << instant;
    }
    // A rule this reader cannot read leaves the last transition's offset in force.
    const auto unread = TimeZoneRules::fromTZif(zoneFile({{1000, 1}}, {0, 3600}, "x"));
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->offsetAt(5000000000), 3600);
}

TEST(TimeZoneRulesTest, RefusesDamagedFilesAndNamesOutsideTheDatabase) {
    const std::string good = zoneFile({{1000, 1}}, {0, 3600}, "");
    ASSERT_NE(TimeZoneRules::fromTZif(good), nullptr);
    for (const std::string& bytes :
         {std::string(), std::string("TZif"), "TZjf" + good.substr(4),
          good.substr(0, good.size() - 12), zoneFile({{1000, 2}}, {0, 3600}, ""),
          zoneFile({{2000, 1}, {1000, 0}}, {0, 3600}, ""), zoneFile({}, {}, ""),
          zoneFile({{1000, 1}}, {0, 200000}, ""), zoneFileBytes("right/UTC")}) {
        EXPECT_EQ(TimeZoneRules::fromTZif(bytes), nullptr) << bytes.size();
    }
    for (const char* name : {"", "/etc/localtime", "Europe/../../../etc/passwd", "Europe/",
                             "Europe//London", "zone.tab", "Europe/London x"}) {
        EXPECT_EQ(TimeZoneRules::named(name), nullptr) << name;
    }
}

}  // namespace
