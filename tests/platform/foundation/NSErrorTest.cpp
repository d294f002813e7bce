/*
 * Checks that an error keeps typed objects apart from its JSON userInfo. A lookup returns the
 * stored pointer only for the right key and type, and nullptr for a wrong type or a JSON-only key.
 */
#include "platform/foundation/NSError.h"

#include <gtest/gtest.h>

namespace {

struct Form {
    std::string typed;
};

TEST(NSErrorTest, AnObjectEntryReadsBackAsTheObjectItWas) {
    auto form = std::make_shared<Form>(Form{"half-typed"});
    NSError error = NSError::errorWithDomain("d", 1, {{"token", "t"}});
    error.userObjects.emplace("form", NSError::UserObject(form));

    EXPECT_EQ(error.userObject<Form>("form"), form);
    EXPECT_EQ(error.userObject<std::string>("form"), nullptr);
    EXPECT_EQ(error.userObject<Form>("token"), nullptr);
    EXPECT_EQ(error.userInfo, nlohmann::json({{"token", "t"}}));
}

}  // namespace
