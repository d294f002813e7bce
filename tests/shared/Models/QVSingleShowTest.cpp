/*
 * Tests mapping of a single show page: the show with its episodes, extras, renditions and cue
 * points, plus the page's sections and its ad configuration. Each failure case overwrites one
 * nested value in a fresh copy of the fixture and compares the mapper's description, which joins
 * the dotted key path with the reason; one bad value anywhere fails the whole page. The last test
 * reads the error's userInfo to find the date transformer's own error, kept beside the key path.
 */
#include "shared/Models/QVSingleShow.h"

#include <gtest/gtest.h>

#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

TEST(QVSingleShowTest, MapsAShowPageWithEpisodesExtrasSectionsAndAdParameters) {
    const auto page = mapFixture<QVSingleShow>("show.json");
    ASSERT_TRUE(page && page->show);
    const QVShow& show = *page->show;
    EXPECT_EQ(show.showId, "show-harbour-lights");
    EXPECT_EQ(show.name, "Harbour Lights");
    EXPECT_TRUE(show.hasOverlayTitle());
    EXPECT_EQ(show.genres, (std::vector<std::string>{"drama", "crime"}));
    EXPECT_EQ(show.channel, "lumora-one");
    EXPECT_TRUE(show.isPartial);
    EXPECT_EQ(show.marketingType, "series");
    EXPECT_EQ(show.webLink->absoluteString(), "https://www.lumora.test/shows/drama/harbour-lights");
    ASSERT_TRUE(show.images);
    EXPECT_TRUE(show.images->showTile);
    EXPECT_FALSE(show.images->videoTile);
    ASSERT_EQ(show.episodes.size(), 2u);
    ASSERT_EQ(show.extras.size(), 1u);
    EXPECT_EQ(show.extras[0]->videoType, "extra");
    // The hero's video id matches the second episode, so that episode is promoted rather than the
    // first.
    EXPECT_EQ(show.promotedEpisode(), show.episodes[1]);

    const QVVideoObject& first = *show.episodes[0];
    EXPECT_EQ(first.showTitle, "Harbour Lights");
    EXPECT_EQ(first.videoId, "vid-101");
    EXPECT_EQ(first.name, "Low Water");
    EXPECT_EQ(first.episode, "1");
    EXPECT_EQ(first.season, "2");
    // Dates are compared as NSDate seconds since the epoch, parsed from the ISO 8601 strings that
    // the failure cases below require.
    EXPECT_EQ(first.airedDate, NSDate(1456817400));
    EXPECT_EQ(first.availableDate, NSDate(1456867800));
    EXPECT_EQ(first.expiryDate, NSDate(1459546200));
    EXPECT_EQ(first.duration, 2640);
    EXPECT_TRUE(first.isGeoblocked);
    EXPECT_EQ(first.externalMediaId, "bc-101");
    ASSERT_EQ(first.cuePoints.size(), 3u);
    EXPECT_EQ(first.cuePoints[1]->time, 600.5);
    EXPECT_EQ(first.videoType, "episode");
    EXPECT_TRUE(first.castEnabled);
    EXPECT_EQ(first.creditsCuePoint, 2580);
    EXPECT_EQ(first.genres, (std::vector<std::string>{"drama", "crime"}));
    // A once rendition with a URL makes the type Once even though HLS is present too; the second
    // episode maps to VideoCloud.
    EXPECT_EQ(first.playbackType(), QVVideoPlaybackType::Once);
    ASSERT_TRUE(first.videoRenditions && first.videoRenditions->once &&
                first.videoRenditions->onceHls && first.videoRenditions->videoCloud);
    EXPECT_EQ(first.videoRenditions->once->brightcoveId, "bc-101");
    EXPECT_EQ(first.videoRenditions->videoCloud->hlsUrl->absoluteString(),
              "https://media.lumora.test/hls/vid-101/master.m3u8");
    // This document carries no watch record, so history is nullptr.
    EXPECT_EQ(first.history, nullptr);

    const QVVideoObject& second = *show.episodes[1];
    // The fractional part of the timestamp is kept, a quarter second past the whole second.
    EXPECT_EQ(second.airedDate, NSDate(1457422200.25));
    EXPECT_FALSE(second.isGeoblocked);
    EXPECT_FALSE(second.castEnabled);
    EXPECT_EQ(second.playbackType(), QVVideoPlaybackType::VideoCloud);

    ASSERT_EQ(page->sections.size(), 1u);
    EXPECT_EQ(page->sections[0]->presentationStyle, QVSectionPresentationStyle::TileHorizontal);
    ASSERT_TRUE(page->configuration);
    EXPECT_EQ(page->configuration->staticAdParams["slotname"], "/lumora/shows/harbour");
}

TEST(QVSingleShowTest, OneBadValueDeepInsideFailsTheWholePage) {
    // Each field has its own type check: duration and cue times need numbers, castEnabled needs a
    // number or boolean, geoblock and partial take a number, boolean or string, and dates need an
    // ISO 8601 string. A numeric airedDate therefore gets its own message.
    const struct {
        const char* path;
        nlohmann::json value;
        const char* description;
    } cases[] = {
        {"/show/episodes/1/expiryDate", "2016-03-01",
         "show.episodes[1].expiryDate: Input value is not a valid ISO 8601 string: "
         "'2016-03-01'"},
        {"/show/episodes/0/airedDate", 1456817400,
         "show.episodes[0].airedDate: Input value is not an ISO 8601 string but a number"},
        {"/show/episodes/0/duration", "2640",
         "show.episodes[0].duration: Expected a number, got string"},
        {"/show/episodes/0/castEnabled", "true",
         "show.episodes[0].castEnabled: Expected a number or boolean, got string"},
        {"/show/episodes/0/geoblock", nlohmann::json::array(),
         "show.episodes[0].geoblock: Expected a number, boolean or string, got array"},
        {"/show/episodes/0/cuePoints/2/time", "1320",
         "show.episodes[0].cuePoints[2].time: Expected a number, got string"},
        {"/show/episodes/0/videoRenditions/once/url", "https://ads test/x",
         "show.episodes[0].videoRenditions.once.url: Input value is not a valid URL: "
         "'https://ads test/x'"},
        {"/show/extras/0/genres", "drama",
         "show.extras[0].genres: Expected an array of strings, got string"},
        {"/show/heroEpisode", "vid-102", "show.heroEpisode: Expected an object, got string"},
        {"/sections/0/items/0/partial", nlohmann::json::object(),
         "sections[0].items[0].partial: Expected a number, boolean or string, got object"},
        {"/configuration/staticAdParams", "slot",
         "configuration.staticAdParams: Expected an object, got string"},
    };
    for (const auto& c : cases) {
        nlohmann::json document = loadFixture("show.json");
        // Each case replaces exactly one value, and the reported path turns the pointer's segments
        // into dotted keys with bracketed indexes.
        document[nlohmann::json::json_pointer(c.path)] = c.value;
        EXPECT_EQ(mappingFailure<QVSingleShow>(document), c.description) << c.path;
    }
}

TEST(QVSingleShowTest, TheDateTransformersErrorIsKeptBesideTheKeyPath) {
    nlohmann::json document = loadFixture("show.json");
    document["show"]["episodes"][1]["expiryDate"] = "x";
    const auto result = JSONAdapter::modelOfClass<QVSingleShow>(document);
    ASSERT_FALSE(result.ok());
    // The top-level error keeps the transformer's error, with its domain and code, under
    // JSONAdapterUnderlyingErrorKey, and the dotted path separately under
    // JSONAdapterKeyPathErrorKey.
    const auto& underlying = result.error()->userInfo[JSONAdapterUnderlyingErrorKey];
    EXPECT_EQ(underlying["domain"], QVValueTransformersErrorDomain);
    EXPECT_EQ(underlying["code"], 3000);
    EXPECT_EQ(result.error()->userInfo[JSONAdapterKeyPathErrorKey], "show.episodes[1].expiryDate");
}

}  // namespace
