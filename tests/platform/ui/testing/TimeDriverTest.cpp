#include "platform/ui/testing/TimeDriver.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

TEST(TimeDriverTest, FiresWhatFallsDueAndWhatItPosts) {
    ManualClockScope clock;
    std::vector<std::string> fired;
    RunLoop::main()
        .performAfterDelay(0.5,
                           [&] {
                               fired.push_back("after 0.5");
                               RunLoop::main().post([&] { fired.push_back("next turn"); });
                           })
        .detach();
    RunLoop::main().post([&] { fired.push_back("posted"); });
    TimeDriver::advance(0.4);
    EXPECT_EQ(std::vector<std::string>{"posted"}, fired);
    TimeDriver::advance(0.1);
    EXPECT_EQ((std::vector<std::string>{"posted", "after 0.5", "next turn"}), fired);
}
