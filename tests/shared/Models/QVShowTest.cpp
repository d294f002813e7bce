/*
 * Tests two QVShow rules on hand-built shows. promotedEpisode picks, from episodes only, the first
 * one whose videoId equals the hero episode's videoId. hasOverlayTitle treats a missing title, or
 * one made only of white space, as absent.
 */
#include "shared/Models/QVShow.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<QVVideoObject> video(std::optional<std::string> videoId) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = std::move(videoId);
    return video;
}

TEST(QVShowTest, ThePromotedEpisodeIsTheFirstEpisodeWithTheHeroVideoId) {
    const auto a = video("a");
    const auto b = video("b");
    const auto secondB = video("b");
    const auto noId = video(std::nullopt);
    // The comparison is exact and case-sensitive, and the result is the first matching pointer:
    // secondB has the same id as b, but b is expected. A missing hero, a hero without an id, or a
    // match found only among extras gives nullptr.
    const struct {
        const char* name;
        bool hasHero;
        std::optional<std::string> heroVideoId;
        std::vector<std::shared_ptr<QVVideoObject>> episodes;
        std::vector<std::shared_ptr<QVVideoObject>> extras;
        std::shared_ptr<QVVideoObject> expected;
    } cases[] = {
        {"match", true, "b", {a, b}, {}, b},
        {"first of two matches", true, "b", {noId, b, secondB}, {}, b},
        {"no hero", false, std::nullopt, {a, b}, {}, nullptr},
        {"hero without id", true, std::nullopt, {noId, a}, {}, nullptr},
        {"only an extra matches", true, "x", {a, b}, {video("x")}, nullptr},
        {"case differs", true, "B", {a, b}, {}, nullptr},
        {"no episodes", true, "a", {}, {}, nullptr},
    };
    for (const auto& c : cases) {
        QVShow show;
        if (c.hasHero) {
            show.heroEpisode = std::make_shared<QVHeroEpisode>();
            show.heroEpisode->videoId = c.heroVideoId;
        }
        show.episodes = c.episodes;
        show.extras = c.extras;
        EXPECT_EQ(show.promotedEpisode(), c.expected) << c.name;
    }
}

TEST(QVShowTest, AnOverlayTitleOfWhiteSpaceCountsAsAbsent) {
    const struct {
        std::optional<std::string> overlayTitle;
        bool expected;
    } cases[] = {
        {std::nullopt, false}, {"", false}, {"   ", false}, {"\n", false}, {" New ", true},
    };
    for (const auto& c : cases) {
        // Spaces around a non-blank title do not hide it, so " New " counts as present.
        QVShow show;
        show.overlayTitle = c.overlayTitle;
        EXPECT_EQ(show.hasOverlayTitle(), c.expected) << c.overlayTitle.value_or("<absent>");
    }
}

}  // namespace
