/*
 * Checks that mapping the shows fixture through JSONAdapter yields a QVAllShows catalogue with its
 * channel, genre and show lists, and that one corrupted entry in any of those lists fails the
 * whole mapping. Each failure case overwrites one value in a fresh copy of the fixture and
 * compares the mapper's error description, which gives the key path with bracketed indexes before
 * the reason.
 */
#include "shared/Models/QVAllShows.h"

#include <gtest/gtest.h>

#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

TEST(QVAllShowsTest, MapsChannelsGenresAndShows) {
    const auto catalogue = mapFixture<QVAllShows>("shows.json");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->channels.size(), 2u);
    EXPECT_EQ(catalogue->channels[0]->slug, "lumora-one");
    EXPECT_EQ(catalogue->channels[0]->displayName, "Lumora 1");
    EXPECT_EQ(catalogue->channels[0]->logo->absoluteString(),
              "https://img.lumora.test/channels/one.png?w=%5Bwidth%5D");
    // An optional field that an entry leaves out comes back as std::nullopt and does not fail the
    // mapping, as with this logo and the third show's channel.
    EXPECT_EQ(catalogue->channels[1]->logo, std::nullopt);
    ASSERT_EQ(catalogue->genres.size(), 2u);
    EXPECT_EQ(catalogue->genres[1]->slug, "comedy");
    EXPECT_EQ(catalogue->genres[1]->displayName, "Comedy");
    ASSERT_EQ(catalogue->shows.size(), 3u);
    EXPECT_EQ(catalogue->shows[0]->genres, (std::vector<std::string>{"drama", "crime"}));
    EXPECT_FALSE(catalogue->shows[1]->isPartial);
    EXPECT_EQ(catalogue->shows[2]->channel, std::nullopt);
    EXPECT_TRUE(catalogue->shows[2]->genres.empty());
}

TEST(QVAllShowsTest, ABadEntryInAnyListFailsTheCatalogue) {
    const struct {
        const char* path;
        nlohmann::json value;
        const char* description;
    } cases[] = {
        {"/channels/1/logo", "no url",
         "channels[1].logo: Input value is not a valid URL: 'no url'"},
        {"/genres/0/slug", 3, "genres[0].slug: Expected a string, got number"},
        {"/shows/2", "show-north-shore", "shows[2]: Expected an object, got string"},
        {"/shows/0/genres/1", nullptr, "shows[0].genres[1]: Expected a string, got null"},
    };
    for (const auto& c : cases) {
        nlohmann::json document = loadFixture("shows.json");
        // The JSON pointer writes slash-separated indexes, while the expected message writes the
        // same place as channels[1].logo.
        document[nlohmann::json::json_pointer(c.path)] = c.value;
        EXPECT_EQ(mappingFailure<QVAllShows>(document), c.description) << c.path;
    }
}

}  // namespace
