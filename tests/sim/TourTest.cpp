// The tour visits every screen on each kind of device: every step finds what it taps, every
// picture it names is saved (they stay in journeys/tour-<device> for a person to look at), and no
// screen asks its layout for what cannot all hold.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "sim/Tour.h"
#include "tests/sim/HostRun.h"

namespace {

using lumora::test::runJourney;

class TourTest : public testing::TestWithParam<const char*> {};

TEST_P(TourTest, VisitsEveryScreenAndSavesItsPicture) {
    const std::string device = GetParam();
    const auto run = runJourney("tour-" + device, "--tour --quit-when-done --device " + device, "");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("Constraints that cannot all hold")));
    const auto shots = std::filesystem::path(LUMORA_JOURNEY_SHOTS) / ("tour-" + device);
    for (const auto& line : lumora::sim::tourScript()) {
        if (line.starts_with("screenshot ")) {
            EXPECT_TRUE(std::filesystem::exists(shots / line.substr(11))) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, TourTest,
                         testing::Values("phone-small", "phone", "phone-large", "pad",
                                         "pad-large"));

}  // namespace
