/*
 * Checks that errorWithDomain keeps the domain and code and stores a message as
 * NSLocalizedDescription in userInfo, replacing any earlier description. An empty,
 * white-space-only or absent message leaves userInfo exactly as given, null included.
 */
#include "shared/Categories/NSError+QVErrorMessaging.h"

#include <gtest/gtest.h>

namespace {

TEST(NSErrorQVErrorMessagingTest, AMessageBecomesTheDescriptionAndABlankOneChangesNothing) {
    const struct {
        nlohmann::json userInfo;
        std::optional<std::string> message;
        nlohmann::json expected;
    } cases[] = {
        {nullptr, "Oops", {{"NSLocalizedDescription", "Oops"}}},
        {{{"a", 1}}, "Oops", {{"a", 1}, {"NSLocalizedDescription", "Oops"}}},
        {{{"NSLocalizedDescription", "Old"}}, "New", {{"NSLocalizedDescription", "New"}}},
        {{{"a", 1}}, "", {{"a", 1}}},
        {{{"a", 1}}, " \n ", {{"a", 1}}},
        {{{"a", 1}}, std::nullopt, {{"a", 1}}},
        {nullptr, "  ", nullptr},
    };
    for (const auto& c : cases) {
        // With a null userInfo and a message, the result is an object holding only the
        // description. With a blank message, a null userInfo stays null.
        const NSError error = errorWithDomain("Domain", 403005, c.userInfo, c.message);
        EXPECT_EQ(error.domain, "Domain");
        EXPECT_EQ(error.code, 403005);
        EXPECT_EQ(error.userInfo, c.expected) << c.message.value_or("<absent>");
    }
    // localizedDescription reads back the stored message.
    EXPECT_EQ(errorWithDomain("D", 1, nullptr, "Oops").localizedDescription(), "Oops");
}

}  // namespace
