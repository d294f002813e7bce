/*
 * Drives the finish-watching strip against the devserver from end to end. SetUp signs a viewer in,
 * posts two watch records and reads the refreshed history back. It feeds that history to
 * QVFinishWatchingDataSource, which fills a collection view shown on screen. Each test presses a
 * card's delete button and runs the loop until the DELETE for that record has been answered. It
 * then checks the data source's list, the strip's item count and how often
 * kQVUserHistoryDidBecomeEmpty was posted. The slide tests derive from the same fixture, add a
 * third record and step a manual clock through the removal animation.
 */
#include <gmock/gmock.h>

#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "services/devserver/DevServer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVVideoObject.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"
#include "tests/support/PictureDevices.h"
#include "tests/support/PromiseTesting.h"

namespace {

using namespace lumora::test;

// Sets only the two ids, which is all the delete path uses: it is built as
// user/history/<videoId>/<externalMediaId>.
std::shared_ptr<QVVideoObject> catalogueVideo(const std::string& id,
                                              const std::string& platformId) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = id;
    video->externalMediaId = platformId;
    return video;
}

// The strip against the devserver: each delete is a real DELETE of the viewer's watch record.
class QVFinishWatchingDeleteTest : public ScreenTest {
  protected:
    // The device and clock are parameters so the slide tests can pick a device profile and a
    // manual clock; the delete tests take the defaults.
    explicit QVFinishWatchingDeleteTest(const DeviceProfile& device = DeviceProfile::phone(),
                                        ScreenClock clock = ScreenClock::System)
        : ScreenTest(device, clock) {}
    void SetUp() override {
        startServer();
        signIn("ada");
        // The second record submitted is the newest, so it becomes item 0 of the strip, as the
        // first test checks.
        await(QVContentDataManager::submitUserHistoryForVideo(
            catalogueVideo("hl-s01e01", "6100001"), 600));
        await(QVContentDataManager::submitUserHistoryForVideo(
            catalogueVideo("nw-s01e02", "6100010"), 300));
        // The refreshed history is read back so history_ holds both records in the order the data
        // source gets them; the ASSERT stops SetUp if either submission is missing.
        history_ = await(QVContentDataManager::getUserWatchingHistoryByRefreshingData(true));
        ASSERT_EQ(history_->history.size(), 2u);

        // The strip is as wide as the screen and 200 points tall; in the slide tests this leaves
        // the third card out of sight.
        strip_ = std::make_shared<UICollectionView>(CGRectMake(0, 0, width(), 200),
                                                    std::make_shared<UICollectionViewFlowLayout>());
        source_ = std::make_shared<QVFinishWatchingDataSource>();
        source_->setupWithVideos(history_->history);
        source_->registerWithCollectionView(*strip_);
        showView(strip_);
        // Counts posts of the empty-history notification; the observation is held in emptied_ for
        // the life of the fixture.
        emptied_ = NSNotificationCenter::defaultCenter().observe(
            kQVUserHistoryDidBecomeEmpty, nullptr,
            [this](const NSNotification&) { ++emptiedPosts_; });
    }

    // Returns null when the item has no cell, as for a card out of sight, or when the cell's weak
    // button reference has expired.
    std::shared_ptr<UIButton> deleteButtonOf(long item) {
        const auto cell = std::static_pointer_cast<QVHistoryCollectionViewCell>(
            strip_->cellForItemAtIndexPath({0, item}));
        return cell ? cell->deleteButton.lock() : nullptr;
    }
    // Runs the loop until the request to `path` has been answered and the button is enabled.
    void waitForDelete(const std::string& path, const std::shared_ptr<UIButton>& button) {
        // Both conditions are needed. The request count shows the DELETE went out exactly once,
        // and the button coming back on shows its answer was handled. EXPECT_TRUE records a
        // timeout after the limit of 10 but lets the test go on to its own checks.
        EXPECT_TRUE(RunLoop::main().runUntil(
            [&] { return server->requestCount(path) == 1 && button->isEnabled(); }, 10));
    }

    std::shared_ptr<QVUserHistory> history_;
    std::shared_ptr<UICollectionView> strip_;
    std::shared_ptr<QVFinishWatchingDataSource> source_;
    NSNotificationCenter::Observation emptied_;
    int emptiedPosts_ = 0;
};

TEST_F(QVFinishWatchingDeleteTest, DeletingRemovesTheVideoAndTheLastOneEmptiesTheStrip) {
    // The newest record comes first.
    ASSERT_EQ(source_->videos()[0]->videoId, "nw-s01e02");
    const auto first = deleteButtonOf(0);
    ASSERT_TRUE(first);
    first->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The button turns off at once, before any answer arrives; waitForDelete then waits for it to
    // come back on.
    EXPECT_FALSE(first->isEnabled());
    waitForDelete("user/history/nw-s01e02/6100010", first);
    ASSERT_EQ(source_->videos().size(), 1u);
    EXPECT_EQ(source_->videos()[0]->videoId, "hl-s01e01");
    EXPECT_EQ(strip_->numberOfItemsInSection(0), 1);
    // One record is left, so the empty notification must not have been posted yet.
    EXPECT_EQ(emptiedPosts_, 0);

    // Item 0 is asked for again because the remaining card has moved into the first slot.
    const auto last = deleteButtonOf(0);
    ASSERT_TRUE(last);
    last->sendActionsForControlEvents(UIControlEventTouchUpInside);
    waitForDelete("user/history/hl-s01e01/6100001", last);
    EXPECT_TRUE(source_->videos().empty());
    EXPECT_EQ(strip_->numberOfItemsInSection(0), 0);
    // Removing the last record posts the notification exactly once.
    EXPECT_EQ(emptiedPosts_, 1);
}

TEST_F(QVFinishWatchingDeleteTest, AFailedDeleteKeepsTheVideoAndEnablesTheButtonAgain) {
    // The devserver answers this record's DELETE with a 500, so the request is still counted once
    // but fails.
    server->overrideResponse("user/history/nw-s01e02/6100010", {.status = 500, .body = "{}"});
    const auto button = deleteButtonOf(0);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    waitForDelete("user/history/nw-s01e02/6100010", button);
    // On failure nothing is removed and nothing is posted; the only change is the button being
    // enabled again.
    EXPECT_EQ(source_->videos().size(), 2u);
    EXPECT_EQ(strip_->numberOfItemsInSection(0), 2);
    EXPECT_EQ(emptiedPosts_, 0);
}

TEST_F(QVFinishWatchingDeleteTest, AVideoGoneFromARefreshedStripIsLeftAlone) {
    const auto button = deleteButtonOf(0);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The history is refreshed while the request is out: the video is no longer shown.
    source_->setupWithVideos(std::vector{history_->history[1]});
    strip_->reloadData();
    // The answer is for nw-s01e02, which the refreshed list no longer holds, so hl-s01e01 must
    // survive even though it now sits at the pressed index.
    waitForDelete("user/history/nw-s01e02/6100010", button);
    ASSERT_EQ(source_->videos().size(), 1u);
    EXPECT_EQ(source_->videos()[0]->videoId, "hl-s01e01");
    EXPECT_EQ(strip_->numberOfItemsInSection(0), 1);
    EXPECT_EQ(emptiedPosts_, 0);
}

// Three cards, the third out of sight, on a manual clock to see each frame of a deletion.
class QVFinishWatchingSlideTest : public QVFinishWatchingDeleteTest,
                                  public testing::WithParamInterface<PictureDevice> {
  protected:
    // Each instance runs on the parameter's device with a manual clock, so animations move only
    // when the test calls advance.
    QVFinishWatchingSlideTest()
        : QVFinishWatchingDeleteTest(GetParam().profile, ScreenClock::Manual) {}
    void SetUp() override {
        QVFinishWatchingDeleteTest::SetUp();
        // The third record is submitted last; the test reads item 0's ids instead of assuming
        // which record it is.
        await(QVContentDataManager::submitUserHistoryForVideo(
            catalogueVideo("hl-s01e02", "6100002"), 120));
        history_ = await(QVContentDataManager::getUserWatchingHistoryByRefreshingData(true));
        ASSERT_EQ(history_->history.size(), 3u);
        // The three-record history is loaded and laid out so cells and layout attributes exist
        // before the test reads them.
        source_->setupWithVideos(history_->history);
        strip_->reloadData();
        window->layoutIfNeeded();
    }

    // Where the card is drawn, along the strip.
    static std::pair<CGFloat, CGFloat> drawnSpan(const UIView& card) {
        // The presentation layer gives the in-flight values of the current animation frame, not
        // the values the animation ends at.
        const auto drawn = card.layer()->presentation();
        return {drawn.position.x - drawn.bounds.size.width / 2,
                drawn.position.x + drawn.bounds.size.width / 2};
    }
};

TEST_P(QVFinishWatchingSlideTest, TheCardComingIntoSightSlidesInFromItsPlaceBehindItsNeighbour) {
    // Its place is still known from the layout attributes, even though no cell exists for it.
    ASSERT_EQ(strip_->cellForItemAtIndexPath({0, 2}), nullptr) << "the third card is out of sight";
    const auto layout = strip_->collectionViewLayout();
    const CGRect secondPlace = layout->layoutAttributesForItemAtIndexPath({0, 1})->frame();
    const CGRect thirdPlace = layout->layoutAttributesForItemAtIndexPath({0, 2})->frame();
    const auto button = deleteButtonOf(0);
    const auto deleted = source_->videos()[0];
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The path comes from item 0's ids, since the newest record here follows from the submission
    // order in both SetUps.
    waitForDelete("user/history/" + deleted->videoId.value_or("") + "/" +
                      deleted->externalMediaId.value_or(""),
                  button);
    ASSERT_EQ(strip_->numberOfItemsInSection(0), 2);

    // After the deletion, item 0 is the card that was second and item 1 is the card that was out
    // of sight.
    const auto neighbour = strip_->cellForItemAtIndexPath({0, 0});
    const auto incoming = strip_->cellForItemAtIndexPath({0, 1});
    ASSERT_TRUE(neighbour && incoming);
    EXPECT_EQ(drawnSpan(*incoming).first, CGRectGetMinX(thirdPlace)) << "it starts where it was";
    // Frame by frame it keeps its distance from the card before it, the two sliding together.
    const CGFloat gap = CGRectGetMinX(thirdPlace) - CGRectGetMaxX(secondPlace);
    // Steps of 0.03 s run to one step past the animation's duration, so the final frame is checked
    // too.
    for (double t = 0; t < UICollectionView::kUpdateAnimationDuration + 0.03; t += 0.03) {
        EXPECT_NEAR(drawnSpan(*incoming).first - drawnSpan(*neighbour).second, gap, 0.5)
            << "at " << t << " s";
        advance(0.03);
    }
    // Once the animation is over, the incoming card sits exactly where the second card was.
    EXPECT_EQ(drawnSpan(*incoming).first, CGRectGetMinX(secondPlace));
}

// Runs the slide test on a small and a regular phone; pictureDeviceName gives each instance its
// name.
INSTANTIATE_TEST_SUITE_P(Phones, QVFinishWatchingSlideTest,
                         testing::Values(PictureDevice{"small-phone", smallPhone()},
                                         PictureDevice{"phone", regularPhone()}),
                         pictureDeviceName);

}  // namespace
