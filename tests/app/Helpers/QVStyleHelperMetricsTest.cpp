/*
 * Tables the layout metrics QVStyleHelper returns for each device class and checks them under a
 * DeviceProfileScope for that device. The order of `devices` fixes the column order of every
 * values array and of the inset list. Separate tests cover a large landscape tablet, where some
 * tablet metrics keep their value and others grow, and the hero cell size, which ignores its image
 * flag.
 */
#include <functional>

#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

// Pairs a simulated device with the name printed in failure messages.
struct Devices {
    DeviceProfile profile;
    const char* name;
};

// The tablet column, then the phone's small, regular and large buckets.
const Devices devices[] = {
    {tablet(), "tablet"},
    {smallPhone(), "small phone"},
    {regularPhone(), "regular phone"},
    {largePhone(), "large phone"},
};

}  // namespace

TEST(QVStyleHelperMetricsTest, MetricsByIdiomAndBucket) {
    struct Case {
        const char* name;
        std::function<CGFloat()> metric;
        // One value per column of `devices`: tablet, small, regular and large phone. For example,
        // finishWatchingCellWidth is 728 on a tablet and 280 on a small phone.
        CGFloat values[4];
    };
    const Case cases[] = {
        {"dashboardTitlesIndent", QVStyleHelper::dashboardTitlesIndent, {31, 13, 14, 15}},
        {"showTitlesIndent", QVStyleHelper::showTitlesIndent, {31, 13, 14, 15}},
        {"settingsTitlesIndent", QVStyleHelper::settingsTitlesIndent, {31, 13, 14, 15}},
        {"primaryButtonIndent", QVStyleHelper::primaryButtonIndent, {16, 13, 14, 15}},
        {"finishWatchingCellWidth", QVStyleHelper::finishWatchingCellWidth, {728, 280, 335, 374}},
        {"playerControlsLeadingIndent",
         QVStyleHelper::playerControlsLeadingIndent,
         {21, 16, 16, 16}},
        {"playerControlsCloseButtonWidth",
         QVStyleHelper::playerControlsCloseButtonWidth,
         {60, 51, 51, 51}},
        {"heroTopSpacing", QVStyleHelper::heroTopSpacing, {35, 16, 16, 16}},
        {"heroBottomSpacing", QVStyleHelper::heroBottomSpacing, {25, 8, 8, 8}},
        {"sectionsCellLineSpacing", QVStyleHelper::sectionsCellLineSpacing, {6, 2, 3, 4}},
        {"showEpisodeIPadCellHeight", QVStyleHelper::showEpisodeIPadCellHeight, {250, 0, 0, 0}},
    };
    // Expected sectionsCellInset per column, in the same device order as the values arrays.
    const UIEdgeInsets insets[] = {
        UIEdgeInsetsMake(0, 23, 6, 23),
        UIEdgeInsetsMake(0, 5, 3, 5),
        UIEdgeInsetsMake(0, 6, 4, 6),
        UIEdgeInsetsMake(0, 7, 5, 7),
    };
    for (std::size_t column = 0; column < std::size(devices); ++column) {
        // One scope per column, so every metric in the inner loop is read on the same device.
        DeviceProfileScope device(devices[column].profile);
        for (const Case& c : cases) {
            // The message names both the metric and the device, because one loop covers every
            // pair.
            EXPECT_EQ(c.values[column], c.metric()) << c.name << " on a " << devices[column].name;
        }
        EXPECT_EQ(insets[column], QVStyleHelper::sectionsCellInset()) << devices[column].name;
    }
}

// On a large landscape tablet the indent and inset keep their tablet values, but the
// finish-watching width (1326 against 728) and the episode cell height (308 against 250) change.
TEST(QVStyleHelperMetricsTest, TheTabletColumnHoldsWhateverItsWidth) {
    DeviceProfileScope device(largeTabletInLandscape());
    EXPECT_EQ(31, QVStyleHelper::dashboardTitlesIndent());
    EXPECT_EQ(UIEdgeInsetsMake(0, 23, 6, 23), QVStyleHelper::sectionsCellInset());
    EXPECT_EQ(1326, QVStyleHelper::finishWatchingCellWidth());
    // The episode strip is taller on a large tablet.
    EXPECT_EQ(308, QVStyleHelper::showEpisodeIPadCellHeight());
}

// On phones the expected hero is width × (width + 60), so 320 gives 380 and 414 gives 474. On
// tablets it is width × width·0.3221. Both image flags must give the same size.
TEST(QVStyleHelperMetricsTest, TheHeroSizeFollowsTheScreenAndIgnoresWhetherItShowsAnImage) {
    struct Case {
        DeviceProfile profile;
        CGSize expected;
    };
    const Case cases[] = {
        {smallPhone(), {320, 380}},
        {largePhone(), {414, 474}},
        {tablet(), {768, 768 * 0.3221}},
        {largeTabletInLandscape(), {1366, 1366 * 0.3221}},
    };
    for (const Case& c : cases) {
        DeviceProfileScope device(c.profile);
        EXPECT_EQ(c.expected, QVStyleHelper::showHeroCellSizeDisplayingImage(true))
            << c.profile.screenSize.width;
        EXPECT_EQ(c.expected, QVStyleHelper::showHeroCellSizeDisplayingImage(false))
            << c.profile.screenSize.width;
    }
}
