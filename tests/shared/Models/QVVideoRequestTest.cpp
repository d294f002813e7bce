#include "shared/Models/QVVideoRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(QVVideoRequestTest, ARequestForAVideoOpenedFromAShowPageIsADirectPlayWithNothingBefore) {
    QVVideoRequest request;
    request.video = std::make_shared<QVVideoObject>();
    EXPECT_EQ(request.source, QVVideoRequestSourceDirect);
    EXPECT_EQ(request.source, 0u);
    EXPECT_EQ(request.recommendationPosition, std::nullopt);
    EXPECT_FALSE(request.wasAutoplayed);
    EXPECT_EQ(request.lastShowId, std::nullopt);
    EXPECT_FALSE(request.hasPreviousVideo());
}

TEST(QVVideoRequestTest, OnlyAMissingLastShowIdMeansNoPreviousVideo) {
    const struct {
        const char* name;
        std::optional<std::string> lastShowId;
        bool hasPreviousVideo;
    } cases[] = {
        {"show id", "show-42", true},
        {"empty show id", "", true},
        {"cleared", std::nullopt, false},
    };
    for (const auto& c : cases) {
        QVVideoRequest request;
        request.lastShowId = "show-7";
        request.lastShowId = c.lastShowId;
        EXPECT_EQ(request.hasPreviousVideo(), c.hasPreviousVideo) << c.name;
    }
}

}  // namespace
