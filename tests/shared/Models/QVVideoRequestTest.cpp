#include "shared/Models/QVVideoRequest.h"

#include <gtest/gtest.h>

#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

TEST(QVVideoRequestTest, ARequestForAVideoOpenedFromAShowPageIsADirectPlayWithNothingBefore) {
    // As the player host makes it: the video and nothing else.
    QVVideoRequest request;
    request.video = std::make_shared<QVVideoObject>();
    request.video->showId = "show-7";
    EXPECT_EQ(request.source, QVVideoRequestSource::Direct);
    EXPECT_FALSE(request.hasPreviousVideo());

    // So its play is not described as one that followed another: the caller's properties go out
    // as they were, nothing of up next added or replaced.
    const nlohmann::json given = {{"show-id", "show-7"}, {"coming-up-next-action", "stale"}};
    EXPECT_EQ(QVAnalyticsHelper::upNextAnalyticsParametersForRequest(request, given), given);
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
