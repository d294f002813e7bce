/*
 * Checks where the current locale comes from and which day-period symbols each region uses. The
 * locale follows the environment, read afresh on each query, until one is set explicitly.
 */
#include "platform/foundation/NSLocale.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/foundation/ScopedEnvironment.h"

namespace {

using namespace lumora::test;

TEST(NSLocaleTest, CurrentLocaleComesFromTheEnvironmentUnlessSet) {
    struct Case {
        std::optional<std::string> all, time, lang;
        std::string expected;
    };
    // LC_ALL wins over LC_TIME, which wins over LANG. An empty value is skipped, and the encoding
    // and @ modifier are dropped. C, or no setting at all, gives en_US_POSIX.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "en_GB.UTF-8", "en_GB"},
        {std::nullopt, "en_US.UTF-8", "en_GB.UTF-8", "en_US"},
        {"en_IE@euro", "en_US.UTF-8", "en_GB.UTF-8", "en_IE"},
        {"", std::nullopt, "en_AU", "en_AU"},
        {std::nullopt, std::nullopt, "C.UTF-8", "en_US_POSIX"},
        {std::nullopt, std::nullopt, std::nullopt, "en_US_POSIX"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment all("LC_ALL", c.all);
        const ScopedEnvironment time("LC_TIME", c.time);
        const ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), c.expected);
    }
    // Once a locale is set, the current locale stops following the environment for the rest of the
    // process.
    NSLocale::setCurrentLocale(NSLocale("en_NZ"));
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "en_NZ");
}

TEST(NSLocaleTest, DayPeriodsFollowTheRegion) {
    EXPECT_STREQ(NSLocale("en_GB").AMSymbol(), "am");
    EXPECT_STREQ(NSLocale("en_GB").PMSymbol(), "pm");
    EXPECT_STREQ(NSLocale("en_US").PMSymbol(), "PM");
    EXPECT_STREQ(NSLocale("en_US_POSIX").AMSymbol(), "AM");
}

}  // namespace
