/*
 * Tests the dashboard mapping: a hero item followed by ordered sections, each with a presentation
 * style, an item count and a call to action taken from the fixture. A section can map to the
 * Unknown style without failing the dashboard. A call to action's title depends on the installed
 * DeviceProfile, so TearDown installs the phone profile again to keep one test's profile from
 * reaching the next. A bad timestamp nested inside a section item fails the whole dashboard.
 */
#include "shared/Models/QVDashboard.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSBundle.h"
#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

class QVDashboardTest : public testing::Test {
  protected:
    void TearDown() override { DeviceProfile::install(DeviceProfile::phone()); }
};

TEST_F(QVDashboardTest, MapsTheHeroAndTheSectionsInOrder) {
    const auto dashboard = mapFixture<QVDashboard>("dashboard.json");
    ASSERT_TRUE(dashboard && dashboard->heroItem);
    EXPECT_EQ(dashboard->heroItem->showId, "show-harbour-lights");
    EXPECT_FALSE(dashboard->heroItem->hasOverlayTitle());
    EXPECT_EQ(dashboard->heroItem->heroEpisode->videoId, "vid-101");

    // The last two sections both map to Unknown and carry no items or call to action, yet the
    // dashboard still maps.
    const struct {
        const char* title;
        QVSectionPresentationStyle style;
        std::size_t items;
        bool hasCallToAction;
    } expected[] = {
        {"Popular", QVSectionPresentationStyle::TileLandscape, 2, true},
        {"Posters", QVSectionPresentationStyle::PosterGrid, 0, true},
        {"Just In", QVSectionPresentationStyle::TileHorizontal, 1, false},
        {"Coming Soon", QVSectionPresentationStyle::Unknown, 0, false},
        {"No Style", QVSectionPresentationStyle::Unknown, 0, false},
    };
    ASSERT_EQ(dashboard->sections.size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const QVSection& section = *dashboard->sections[index];
        EXPECT_EQ(section.title, expected[index].title);
        EXPECT_EQ(section.presentationStyle, expected[index].style) << expected[index].title;
        EXPECT_EQ(section.items.size(), expected[index].items) << expected[index].title;
        EXPECT_EQ(section.callToAction != nullptr, expected[index].hasCallToAction)
            << expected[index].title;
    }
    EXPECT_EQ(dashboard->sections[0]->items[0]->overlayTitle, "New");
}

TEST_F(QVDashboardTest, ACallToActionReadsItsTypeAndParameters) {
    const auto dashboard = mapFixture<QVDashboard>("dashboard.json");
    ASSERT_TRUE(dashboard);
    const QVCallToAction& browse = *dashboard->sections[0]->callToAction;
    EXPECT_EQ(browse.action, QVCallToActionType::BrowseGenre);
    EXPECT_EQ(browse.parameters[QVCallToActionParametersGenreSlugKey], "drama");
    const QVCallToAction& other = *dashboard->sections[1]->callToAction;
    // The second section's call to action maps to None, and its parameters are JSON null rather
    // than an empty object.
    EXPECT_EQ(other.action, QVCallToActionType::None);
    EXPECT_TRUE(other.parameters.is_null());
}

TEST_F(QVDashboardTest, OnAPhoneEveryCallToActionHasTheAppsOwnTitle) {
    const auto dashboard = mapFixture<QVDashboard>("dashboard.json");
    ASSERT_TRUE(dashboard);
    // A default-constructed call to action has no mapped title, so it shows what title() returns
    // with nothing to fall back on.
    QVCallToAction untitled;
    const std::string mobileTitle = NSLocalizedString("QVDashboard.CallToAction.Mobile");
    ASSERT_FALSE(mobileTitle.empty());

    // On the phone profile title() ignores any mapped title and returns the localized mobile
    // string, even for the untitled action.
    DeviceProfile::install(DeviceProfile::phone());
    EXPECT_EQ(dashboard->sections[0]->callToAction->title(), mobileTitle);
    EXPECT_EQ(dashboard->sections[1]->callToAction->title(), mobileTitle);
    EXPECT_EQ(untitled.title(), mobileTitle);

    // On the pad profile title() returns the mapped title, std::nullopt when none was mapped, and
    // whatever setTitle last stored.
    DeviceProfile::install(DeviceProfile::pad());
    EXPECT_EQ(dashboard->sections[0]->callToAction->title(), "See all dramas");
    EXPECT_EQ(dashboard->sections[1]->callToAction->title(), "Subscribe");
    EXPECT_EQ(untitled.title(), std::nullopt);
    untitled.setTitle("Set by code");
    EXPECT_EQ(untitled.title(), "Set by code");
}

TEST_F(QVDashboardTest, ABadTimestampInsideASectionFailsTheDashboard) {
    nlohmann::json document = loadFixture("dashboard.json");
    // The timestamp has no seconds, and the ISO 8601 transformer rejects it; the reported path
    // counts zero-based indexes through sections, items and episodes.
    document["sections"][0]["items"][1]["episodes"] = {{{"expiryDate", "2016-03-01T10:00Z"}}};
    EXPECT_EQ(mappingFailure<QVDashboard>(document),
              "sections[0].items[1].episodes[0].expiryDate: Input value is not a valid ISO 8601 "
              "string: '2016-03-01T10:00Z'");
}

}  // namespace
