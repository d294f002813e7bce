#include "app/Helpers/QVNumberedImages.h"

#include <gtest/gtest.h>

namespace {

TEST(QVNumberedImagesTest, ImagesAreNamedByPrefixAndTwoDigitNumberLeavingOutMissingOnes) {
    EXPECT_EQ(QVNumberedImages("splash", 3, 25).size(), 23u);
    // Frames below 0 are not asked for, and 00 to 02 don't exist.
    EXPECT_EQ(QVNumberedImages("splash", -4, 4).size(), 2u);
    EXPECT_TRUE(QVNumberedImages("splash", 26, 30).empty());
    EXPECT_TRUE(QVNumberedImages("nothing", 0, 5).empty());
}

}  // namespace
