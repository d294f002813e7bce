/*
 * Tests the up-next panel controller, both on its own and inside a container of the player's. A
 * fixture helper builds a configuration with a current video, an optional next video, a number of
 * recommendations and a recording delegate, then lays out the view. The tests drive playback
 * through playerDidProgressToTime and playerDidEndVideo. They check the Content/Credits state, the
 * order of delegate events, the ring's percentage, the requests built for autoplay and taps, and
 * frame sizes for each device profile.
 */
#include "app/Controllers/Player/QVVideoPlayerUpNextController.h"

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVUpNextCountdownView.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UIApplication.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {
namespace {

// Appends one string per delegate callback in the order they are called, and keeps only the most
// recent selected request.
class UpNextDelegateRecorder : public QVVideoPlayerUpNextDelegate {
  public:
    std::vector<std::string> events;
    std::shared_ptr<QVVideoRequest> request;

    void upNextControllerDidSelectVideoWithRequest(
        QVVideoPlayerUpNextController&, const std::shared_ptr<QVVideoRequest>& chosen) override {
        events.push_back("selected");
        request = chosen;
    }
    void upNextControllerDidAdvanceToCreditsCuePoint(QVVideoPlayerUpNextController&) override {
        events.push_back("credits");
    }
    void upNextControllerDidLeaveCreditsCuePoint(QVVideoPlayerUpNextController&) override {
        events.push_back("content");
    }
};

// The credits argument is the cue point in seconds, and nullopt means the video has none. Duration
// defaults to 1330, so a cue at 1300 gives 30 seconds of credits.
std::shared_ptr<QVVideoObject> video(const std::string& id, std::optional<double> credits,
                                     double duration = 1330) {
    auto made = std::make_shared<QVVideoObject>();
    made->videoId = id;
    made->showId = "harbour-lights";
    made->name = "Episode " + id;
    made->showTitle = "Harbour Lights";
    made->duration = duration;
    made->creditsCuePoint = credits;
    return made;
}

// The panel on its own, in a container of the player's, with a recording delegate.
class QVVideoPlayerUpNextControllerTest : public ScreenTest {
  protected:
    // Tests install other device profiles, so the phone profile and the shared application are
    // restored after each one to keep cases independent.
    ~QVVideoPlayerUpNextControllerTest() override {
        DeviceProfile::install(DeviceProfile::phone());
        UIApplication::resetSharedApplication();
    }

    // The next video always has its cue at 1300, and recommendations are named recommended-0
    // upward. layoutIfNeeded runs before returning so frames are final when the tests read them.
    std::shared_ptr<QVVideoPlayerUpNextController> make(
        std::shared_ptr<QVVideoObject> current, bool withNext = true, std::size_t recommended = 4,
        const std::string& nextName = "Episode next") {
        QVVideoPlayerUpNextConfiguration configuration;
        configuration.containerView = container;
        configuration.currentVideo = std::move(current);
        if (withNext) {
            configuration.nextVideo = video("next", 1300);
            configuration.nextVideo->name = nextName;
        }
        for (std::size_t index = 0; index < recommended; ++index) {
            configuration.recommendedVideos.push_back(
                video("recommended-" + std::to_string(index), 1300));
        }
        configuration.delegate = delegate;
        auto controller = QVVideoPlayerUpNextController::make(std::move(configuration));
        controller->view()->layoutIfNeeded();
        return controller;
    }

    std::shared_ptr<UIView> container = std::make_shared<UIView>(CGRect{0, 0, 312, 320});
    std::shared_ptr<UpNextDelegateRecorder> delegate = std::make_shared<UpNextDelegateRecorder>();
};

TEST_F(QVVideoPlayerUpNextControllerTest, TheCreditsStartTheRingWhichEmptiesToTheEnd) {
    const auto panel = make(video("current", 1300));
    const auto ring = panel->countdownAnimationView.lock();
    // One second before the cue point the state is still Content and the ring stays hidden.
    panel->playerDidProgressToTime(1299);
    EXPECT_EQ(panel->currentState(), QVUpNextState::Content);
    EXPECT_TRUE(ring->isHidden());
    panel->playerDidProgressToTime(1300);
    EXPECT_EQ(panel->currentState(), QVUpNextState::Credits);
    EXPECT_FALSE(ring->isHidden());
    EXPECT_EQ(ring->percentage(), 0);
    // The cue is at 1300 and the duration is 1330, so the credits last 30 s; at 1315, 15 s have
    // passed, and 15 / 30 gives 0.5.
    panel->playerDidProgressToTime(1315);
    EXPECT_DOUBLE_EQ(ring->percentage(), 0.5);
    // Setting the same state again tells nothing.
    panel->playerDidProgressToTime(1316);
    // The list opens with a single "content" event, and a second progress call inside the credits
    // adds no further "credits".
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"content", "credits"}));
    // A seek back leaves the credits; the end plays the next video by itself.
    panel->playerDidProgressToTime(600);
    panel->playerDidEndVideo();
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"content", "credits", "content", "selected"}));
    EXPECT_TRUE(ring->isHidden());
    // An automatic play at the end asks for the next video with source UpNext, marks it as
    // autoplayed and gives no recommendation position.
    EXPECT_EQ(delegate->request->video->videoId, "next");
    EXPECT_EQ(delegate->request->source, QVVideoRequestSource::UpNext);
    EXPECT_TRUE(delegate->request->wasAutoplayed);
    EXPECT_FALSE(delegate->request->recommendationPosition);
}

TEST_F(QVVideoPlayerUpNextControllerTest, WithoutACuePointUpNextWaitsForTheEnd) {
    const auto panel = make(video("current", std::nullopt));
    panel->playerDidProgressToTime(1);
    // Without a cue point, even one second before the 1330 end the state does not leave Content.
    panel->playerDidProgressToTime(1329);
    EXPECT_EQ(panel->currentState(), QVUpNextState::Content);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"content"}));
}

TEST_F(QVVideoPlayerUpNextControllerTest, CreditsOfNoLengthLeaveTheRingEmpty) {
    const auto panel = make(video("current", 1330));
    // Here the cue point equals the duration, so the credits have no length, and the ring reports
    // a full percentage of 1 straight away.
    panel->playerDidProgressToTime(1330);
    EXPECT_EQ(panel->currentState(), QVUpNextState::Credits);
    EXPECT_EQ(panel->countdownAnimationView.lock()->percentage(), 1);
}

TEST_F(QVVideoPlayerUpNextControllerTest, ATapOnTheNextVideoOrARecommendationChoosesIt) {
    const auto panel = make(video("current", 1300));
    // Tapping the next video builds the same request as autoplay, except that wasAutoplayed is
    // false.
    panel->playNextVideoAction();
    EXPECT_EQ(delegate->request->video->videoId, "next");
    EXPECT_FALSE(delegate->request->wasAutoplayed);
    const auto table = panel->recommendationsTableView.lock();
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    table->simulateTapOnRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(delegate->request->video->videoId, "recommended-2");
    EXPECT_EQ(delegate->request->source, QVVideoRequestSource::Recommendation);
    // Row index 2 gives position 3, so positions count from one.
    EXPECT_EQ(delegate->request->recommendationPosition, 3);
    EXPECT_FALSE(delegate->request->wasAutoplayed);
}

TEST_F(QVVideoPlayerUpNextControllerTest, WithoutANextVideoOnlyTheTableShows) {
    const auto panel = make(video("current", 1300), false, 2);
    // With no next video the header is hidden, the table moves up to y = 0, and reaching the end
    // selects nothing.
    EXPECT_FALSE(panel->hasNextVideo());
    EXPECT_TRUE(panel->upNextHeaderView.lock()->isHidden());
    EXPECT_EQ(panel->recommendationsTableView.lock()->frame().origin.y, 0);
    panel->playerDidEndVideo();
    EXPECT_FALSE(delegate->request);
}

TEST_F(QVVideoPlayerUpNextControllerTest, SizesFollowTheDevice) {
    // Each case gives a landscape screen size and the expected heights, in points, of the still
    // image, a table row and the section header.
    const struct {
        const char* name;
        DeviceProfile profile;
        CGSize screen;
        CGFloat still, row, header;
    } cases[] = {
        {"small phone", DeviceProfile::phone(), {568, 320}, 58, 63, 31},
        {"large phone", DeviceProfile::phone(), {896, 414}, 101, 80, 31},
        {"pad", DeviceProfile::pad(), {1366, 1024}, 151, 120, 36},
    };
    for (const auto& test : cases) {
        auto profile = test.profile;
        profile.screenSize = test.screen;
        // The profile is installed before the panel is built, so the panel is laid out with that
        // profile's sizes.
        DeviceProfile::install(profile);
        const auto panel = make(video("current", 1300));
        const auto table = panel->recommendationsTableView.lock();
        EXPECT_EQ(panel->upNextStillImageView.lock()->frame().size.height, test.still) << test.name;
        EXPECT_EQ(panel->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)),
                  test.row)
            << test.name;
        EXPECT_EQ(panel->heightForHeaderInSection(*table, 0), test.header) << test.name;
    }
}

// For each device, the table must hold the header plus only whole rows and must end within the
// screen. The long title's label is either tall enough to show the whole wrapped title or not, as
// titleWhole says, and it always ends above the table.
TEST_F(QVVideoPlayerUpNextControllerTest, RowsShowWholeAndALongTitleWrapsWhereTheStillLeavesRoom) {
    const struct {
        const char* name;
        DeviceProfile profile;
        CGSize screen;
        double scale;
        int rows;
        bool titleWhole;
    } cases[] = {
        {"small phone", DeviceProfile::phone(), {568, 320}, 0.55, 3, false},
        {"phone", DeviceProfile::phone(), {667, 375}, 0.55, 2, true},
        {"pad", DeviceProfile::pad(), {1024, 768}, 0.45, 4, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto profile = test.profile;
        profile.screenSize = test.screen;
        DeviceProfile::install(profile);
        // The player's container: its share of the landscape screen's width, all its height.
        container->setFrame({0, 0, test.screen.width * test.scale, test.screen.height});
        // On the small phone, for example, the container is 568 × 0.55 = 312.4 points wide and 320
        // high, and it holds five recommendations.
        const auto panel = make(video("current", 1300), true, 5,
                                "The Lighthouse Keeper and the Long Night on the Rock");
        const auto table = panel->recommendationsTableView.lock();
        const CGFloat row =
            *panel->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
        const CGFloat title = *panel->heightForHeaderInSection(*table, 0);
        EXPECT_LE(CGRectGetMaxY(table->frame()), test.screen.height);
        // The table height is exactly the header plus a whole number of rows, so no row is cut off
        // at the bottom.
        EXPECT_EQ(table->frame().size.height, title + test.rows * row);
        for (const auto& cell : table->visibleCells()) {
            EXPECT_LE(CGRectGetMaxY(cell->frame()),
                      table->contentOffset().y + table->bounds().size.height);
        }
        const auto label = panel->upNextVideoTitleLabel.lock();
        // A spare label with unlimited lines, measured at the real label's width, gives the height
        // the complete title would need.
        UILabel whole;
        whole.setAttributedText(label->attributedText());
        whole.numberOfLines = 0;
        const CGFloat needed = whole.sizeThatFits({label->frame().size.width, 0}).height;
        // The title must need more than 18 points, so a single short line could never satisfy the
        // check that follows.
        EXPECT_GT(needed, 18);
        EXPECT_EQ(label->frame().size.height >= needed, test.titleWhole);
        EXPECT_LE(CGRectGetMaxY(label->frame()), table->frame().origin.y);
    }
}

}  // namespace
}  // namespace lumora::test
