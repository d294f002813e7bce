#include "app/Helpers/QVLatestLoad.h"

#include <gtest/gtest.h>

namespace {

TEST(QVLatestLoadTest, OnlyTheLatestTicketIsCurrent) {
    QVLatestLoad latest;
    const auto first = latest.next();
    EXPECT_TRUE(latest.isCurrent(first));
    // A step after the start holds the same load's ticket.
    const auto step = latest.current();
    EXPECT_TRUE(latest.isCurrent(step));

    const auto second = latest.next();
    EXPECT_FALSE(latest.isCurrent(first));
    EXPECT_FALSE(latest.isCurrent(step));
    EXPECT_TRUE(latest.isCurrent(second));
}

}  // namespace
