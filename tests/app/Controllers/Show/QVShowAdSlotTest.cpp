#include <gmock/gmock.h>

#include "app/DataSources/QVShowDataSource.h"
#include "app/Views/Show/QVAdCell.h"
#include "platform/ui/UICollectionView.h"
#include "services/devserver/AdRoutes.h"
#include "tests/app/Controllers/Show/NightWardPage.h"

namespace {

using namespace lumora::test;
using lumora::devserver::AdAnswer;

// The phone page's ad row against the devserver's ad server.
class QVShowAdSlotTest : public ScreenTest {
  protected:
    void SetUp() override { serveShowPages(*this); }

    // The show page's own unit takes the place of the app's.
    static constexpr const char* kNightWardUnit = "/6022/vela.lumora/shows/night-ward";

    std::shared_ptr<QVAdCell> adCell() {
        return std::dynamic_pointer_cast<QVAdCell>(
            page->collectionView.lock()->cellForItemAtIndexPath({1, 1}));
    }
    // Until the banner's answer has come and been handled.
    void runUntilTheAdAnswered() {
        ASSERT_TRUE(runUntil([this] { return !server->ads().requests().empty(); }));
        ASSERT_TRUE(finishRequests());
    }

    std::shared_ptr<QVShowViewController> page;
};

TEST_F(QVShowAdSlotTest, AFilledSlotShowsTheCreativeOfThePagesUnitWithTheMergedTargeting) {
    page = openNightWard(*this);
    runUntilTheAdAnswered();
    ASSERT_TRUE(runUntil([this] {
        const auto cell = adCell();
        return cell && cell->bannerView && cell->bannerView->creativeView()->image();
    }));
    const auto requests = server->ads().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].unit, kNightWardUnit);
    EXPECT_EQ(requests[0].width, 320);
    EXPECT_EQ(requests[0].height, 50);
    // The app's pairs and the page's go out together.
    EXPECT_EQ(requests[0].targeting.at("app"), "lumora");
    EXPECT_EQ(requests[0].targeting.at("show"), "night-ward");
    EXPECT_EQ(requests[0].targeting.count("slotname"), 0u);
    EXPECT_TRUE(page->showDataSource()->hasAd());
}

TEST_F(QVShowAdSlotTest, NoFillTakesTheRowOutAndTheRowsBelowMoveUp) {
    server->ads().setAnswer(kNightWardUnit, AdAnswer::NoFill);
    page = openNightWard(*this);
    runUntilTheAdAnswered();
    EXPECT_FALSE(page->showDataSource()->hasAd());
    const auto list = page->collectionView.lock();
    // Four episodes and the "more" row.
    EXPECT_EQ(list->numberOfItemsInSection(1), 5);
    EXPECT_EQ(adCell(), nullptr);
    // A pull to refresh asks for no ad again.
    page->loadDataWithLoadingAnimation(false);
    ASSERT_TRUE(finishRequests());
    EXPECT_EQ(server->ads().requests().size(), 1u);
}

TEST_F(QVShowAdSlotTest, AFailureDuringPagingTakesTheRowOutWhenTheUpdateEnds) {
    server->ads().setAnswer(kNightWardUnit, AdAnswer::ServerError);
    page = openNightWard(*this);
    const auto list = page->collectionView.lock();
    // The "more" row is tapped before the ad server has answered.
    ASSERT_EQ(list->numberOfItemsInSection(1), 6);
    list->simulateTapOnItemAtIndexPath({1, 5});
    runUntilTheAdAnswered();
    // The update still counts the ad row.
    EXPECT_TRUE(page->showDataSource()->hasAd());
    EXPECT_EQ(list->numberOfItemsInSection(1), 6);
    advance(1);
    EXPECT_FALSE(page->showDataSource()->hasAd());
    EXPECT_EQ(list->numberOfItemsInSection(1), 5);
    EXPECT_EQ(page->showDataSource()->kindOfEpisodeRow(4), QVShowDataSource::EpisodeRow::Episode);
}

}  // namespace
