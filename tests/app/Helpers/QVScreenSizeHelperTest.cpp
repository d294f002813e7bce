/*
 * Checks how QVScreenSizeHelper sorts the installed device profile into small, regular and large
 * buckets. Each case installs its own profile in a scope, and the helper reads the profile afresh
 * at each call.
 */
#include <gtest/gtest.h>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

TEST(QVScreenSizeHelperTest, BucketsFollowTheWidthAndEachBoundBelongsToTheLowerBucket) {
    // Phones are bucketed by width: up to 320 is small, up to 375 is regular and anything wider is
    // large, so 375.5 is already large. Tablets have no small bucket: up to 1024 is regular and
    // anything wider is large.
    struct Case {
        UIUserInterfaceIdiom idiom;
        CGSize screen;
        QVScreenSize expected;
    };
    const Case cases[] = {
        {UIUserInterfaceIdiom::Phone, {320, 568}, QVScreenSize::Small},
        {UIUserInterfaceIdiom::Phone, {321, 568}, QVScreenSize::Regular},
        {UIUserInterfaceIdiom::Phone, {375, 667}, QVScreenSize::Regular},
        {UIUserInterfaceIdiom::Phone, {375.5, 667}, QVScreenSize::Large},
        {UIUserInterfaceIdiom::Phone, {414, 736}, QVScreenSize::Large},
        // A phone turned to landscape is measured by its long side too.
        {UIUserInterfaceIdiom::Phone, {568, 320}, QVScreenSize::Large},
        // Any idiom but the tablet's is bucketed as a phone.
        {UIUserInterfaceIdiom::Unspecified, {320, 480}, QVScreenSize::Small},
        {UIUserInterfaceIdiom::Pad, {320, 480}, QVScreenSize::Regular},
        {UIUserInterfaceIdiom::Pad, {768, 1024}, QVScreenSize::Regular},
        {UIUserInterfaceIdiom::Pad, {1024, 768}, QVScreenSize::Regular},
        {UIUserInterfaceIdiom::Pad, {1025, 768}, QVScreenSize::Large},
        {UIUserInterfaceIdiom::Pad, {1366, 1024}, QVScreenSize::Large},
    };
    for (const Case& c : cases) {
        DeviceProfile profile = DeviceProfile::phone();
        profile.idiom = c.idiom;
        profile.screenSize = c.screen;
        // The case's profile lasts only for this loop iteration.
        DeviceProfileScope device(profile);
        EXPECT_EQ(c.expected, QVScreenSizeHelper::screenSize())
            << static_cast<int>(c.idiom) << " " << c.screen.width;
    }
}

TEST(QVScreenSizeHelperTest, TheBucketIsReadAtEachCall) {
    DeviceProfileScope device(tablet());
    EXPECT_EQ(QVScreenSize::Regular, QVScreenSizeHelper::screenSize());

    // Installing a new profile inside the same scope changes the answer, so no bucket is kept
    // between calls.
    DeviceProfile::install(largeTabletInLandscape());
    EXPECT_EQ(QVScreenSize::Large, QVScreenSizeHelper::screenSize());
}
