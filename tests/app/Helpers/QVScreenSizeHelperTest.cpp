#include <gtest/gtest.h>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

TEST(QVScreenSizeHelperTest, BucketsFollowTheWidthAndEachBoundBelongsToTheLowerBucket) {
    struct Case {
        UIUserInterfaceIdiom idiom;
        CGSize screen;
        QVScreenSize expected;
    };
    const Case cases[] = {
        {UIUserInterfaceIdiom::Phone, {320, 568}, QVScreenSizeSmall},
        {UIUserInterfaceIdiom::Phone, {321, 568}, QVScreenSizeRegular},
        {UIUserInterfaceIdiom::Phone, {375, 667}, QVScreenSizeRegular},
        {UIUserInterfaceIdiom::Phone, {375.5, 667}, QVScreenSizeLarge},
        {UIUserInterfaceIdiom::Phone, {414, 736}, QVScreenSizeLarge},
        // A phone turned to landscape is measured by its long side too.
        {UIUserInterfaceIdiom::Phone, {568, 320}, QVScreenSizeLarge},
        // Any idiom but the tablet's is bucketed as a phone.
        {UIUserInterfaceIdiom::Unspecified, {320, 480}, QVScreenSizeSmall},
        {UIUserInterfaceIdiom::Pad, {320, 480}, QVScreenSizeRegular},
        {UIUserInterfaceIdiom::Pad, {768, 1024}, QVScreenSizeRegular},
        {UIUserInterfaceIdiom::Pad, {1024, 768}, QVScreenSizeRegular},
        {UIUserInterfaceIdiom::Pad, {1025, 768}, QVScreenSizeLarge},
        {UIUserInterfaceIdiom::Pad, {1366, 1024}, QVScreenSizeLarge},
    };
    for (const Case& c : cases) {
        DeviceProfile profile = DeviceProfile::phone();
        profile.idiom = c.idiom;
        profile.screenSize = c.screen;
        DeviceProfileScope device(profile);
        EXPECT_EQ(c.expected, QVScreenSizeHelper::screenSize())
            << static_cast<int>(c.idiom) << " " << c.screen.width;
    }
}

TEST(QVScreenSizeHelperTest, TheBucketIsReadAtEachCall) {
    DeviceProfileScope device(tablet());
    EXPECT_EQ(QVScreenSizeRegular, QVScreenSizeHelper::screenSize());

    DeviceProfile::install(largeTabletInLandscape());
    EXPECT_EQ(QVScreenSizeLarge, QVScreenSizeHelper::screenSize());
}
