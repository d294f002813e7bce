/*
 * Tests the live channel list against a local server that serves a fixed programme guide. The
 * default time zone is New York and the manual clock starts at 22:13:20 UTC. broadcast() and
 * channel() build the guide JSON that guide() serialises. open() shows the screen and waits for
 * channels, after which rows() reads each visible cell's start time and title. Tests move the
 * clock with at() and post QVLiveBroadcastDidChangeNotification to make the screen reload. A
 * second fixture checks the cell on its own: its twelve-hour start time in London time, how it
 * clears on reuse, and its logo size per device.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Live/QVLivestreamViewController.h"
#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"
#include "app/Views/QVLivestreamTableViewCell.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/ui/UINib.h"
#include "platform/ui/testing/ViewFinder.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;

// The manual clock starts at 2023-11-14 22:13:20 UTC: 17:13:20 in New York.
constexpr double k2215 = 1'700'000'100.0;

nlohmann::json broadcast(const std::string& title, const std::string& start,
                         const std::string& end) {
    // Times are UTC on the clock's date, so "21:30" becomes 2023-11-14T21:30:00Z. The duration is
    // always 45, whatever span the dates give.
    return {{"title", title},
            {"duration", 45},
            {"startDate", "2023-11-14T" + start + ":00Z"},
            {"endDate", "2023-11-14T" + end + ":00Z"}};
}

nlohmann::json channel(const std::string& name, bool active, bool streams,
                       nlohmann::json broadcasts) {
    nlohmann::json result = {
        {"title", name},
        {"displayName", name},
        {"active", active},
        {"logo", "https://img.test/" + name + ".png?w=%5Bwidth%5D&h=%5Bheight%5D"},
        {"broadcasts", std::move(broadcasts)}};
    // Only channels made with streams get an HLS rendition. Two has none, and the tap test relies
    // on that.
    if (streams) {
        result["videoRenditions"] = {
            {"videoCloud", {{"hlsUrl", "https://media.test/" + name + "/master.m3u8"}}}};
    }
    return result;
}

// On air at the clock's start: One (news until 22:15, then Night Ward) and Two (no stream).
// Three is on air but inactive; Four is active with nothing on now.
std::string guide() {
    nlohmann::json channels = nlohmann::json::array();
    channels.push_back(channel(
        "One", true, true,
        {broadcast("Evening News", "21:30", "22:15"), broadcast("Night Ward", "22:15", "23:00")}));
    channels.push_back(channel("Two", true, false, {broadcast("Cold Ledger", "22:00", "22:30")}));
    channels.push_back(channel("Three", false, true, {broadcast("Deep Time", "22:00", "23:00")}));
    channels.push_back(channel("Four", true, true, {broadcast("Weather", "21:45", "22:00")}));
    return nlohmann::json{{"channels", channels}}.dump();
}

class QVLivestreamViewControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        startServer();
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
        // Every guide request gets this body until a test overrides the response again.
        server->overrideResponse("live-epg", {.body = guide(), .cacheControl = "max-age=600"});
    }
    // The default zone is restored so that later tests do not inherit New York time.
    ~QVLivestreamViewControllerTest() override { NSTimeZone::resetDefaultTimeZone(); }

    void open() {
        screen = std::make_shared<QVLivestreamViewController>();
        showInWindow(screen);
        // If the channels never arrive, runUntil returns false and the ASSERT ends the test.
        // Draining the run loop then lets queued work finish before the table is laid out.
        ASSERT_TRUE(runUntil([&] { return !screen->activeChannels().empty(); }));
        RunLoop::main().drain();
        table().layoutIfNeeded();
    }

    UITableView& table() { return *screen->livestreamTableView.lock(); }
    // Moves the manual clock on to `time`.
    void at(double time) { advance(time - clock().clock().now()); }

    // Each row's start time and title.
    std::vector<std::string> rows() {
        // Laying out first makes visibleCells reflect the latest reload.
        table().layoutIfNeeded();
        std::vector<std::string> texts;
        for (const auto& view : table().visibleCells()) {
            // The static cast relies on every visible row being a QVLivestreamTableViewCell.
            const auto cell = std::static_pointer_cast<QVLivestreamTableViewCell>(view);
            texts.push_back(cell->startTimeLabel.lock()->text().value_or("") + " / " +
                            cell->showLabel.lock()->text().value_or(""));
        }
        return texts;
    }

    std::shared_ptr<UIViewController> presented() const {
        const auto own = screen->presentedViewController();
        // The player may be presented by the screen or by its navigation controller, so both are
        // checked, the screen first.
        return own ? own : navigation->presentedViewController();
    }

    std::shared_ptr<QVLivestreamViewController> screen;
};

TEST_F(QVLivestreamViewControllerTest, ListsTheActiveChannelsOnAirWithTheirStartTimes) {
    open();
    EXPECT_EQ(table().numberOfSections(), 1);
    // Four is active but has nothing on, and Three is inactive, so only One and Two are listed.
    // 21:30 and 22:00 UTC read as 4:30pm and 5:00pm in New York.
    EXPECT_THAT(rows(), testing::ElementsAre("Started at 4:30pm / Evening News",
                                             "Started at 5:00pm / Cold Ledger"));
    EXPECT_EQ(table().rectForRowAtIndexPath({0, 1}).size.height, 107);
    // Tapped rows show no highlight; the tap tests also check that no row stays selected.
    EXPECT_EQ(table().visibleCells().front()->selectionStyle, UITableViewCellSelectionStyle::None);
}

TEST_F(QVLivestreamViewControllerTest, ABroadcastChangeReloadsTheListAtTheProgrammeBoundary) {
    open();
    at(k2215);
    // At the boundary both broadcasts hold; the news is still the one listed.
    EXPECT_THAT(rows(), testing::ElementsAre("Started at 4:30pm / Evening News",
                                             "Started at 5:00pm / Cold Ledger"));
    // One millisecond past 22:15 the news has ended. The list only reloads once the change
    // notification is posted.
    at(k2215 + 0.001);
    NSNotificationCenter::defaultCenter().postNotificationName(
        QVLiveBroadcastDidChangeNotification);
    // 22:15 UTC reads as 5:15pm in New York.
    ASSERT_TRUE(runUntil([&] { return rows().front() == "Started at 5:15pm / Night Ward"; }));
    EXPECT_THAT(rows(), testing::SizeIs(2));

    // Past the end of Two's only broadcast, One alone is listed.
    at(k2215 + 20 * 60);
    NSNotificationCenter::defaultCenter().postNotificationName(
        QVLiveBroadcastDidChangeNotification);
    ASSERT_TRUE(runUntil([&] { return rows().size() == 1; }));
}

TEST_F(QVLivestreamViewControllerTest, ATapPlaysWhatIsOnAirAtTheTap) {
    open();
    // The list still shows the news, but the tap plays what is on now.
    at(k2215 + 60);
    table().simulateTapOnRowAtIndexPath({0, 0});
    const auto player = std::dynamic_pointer_cast<QVLiveStreamPlayerViewController>(presented());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->liveBroadcast()->title, "Night Ward");
    EXPECT_FALSE(table().indexPathForSelectedRow().has_value());
    advance(0.3);
    player->dismissViewControllerAnimated(true, nullptr);
    advance(0.3);
    ASSERT_EQ(presented(), nullptr);

    // A channel without a stream opens nothing.
    table().simulateTapOnRowAtIndexPath({0, 1});
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(table().indexPathForSelectedRow().has_value());
}

TEST_F(QVLivestreamViewControllerTest, AFailedReloadKeepsTheRowsUnderOneErrorOverlay) {
    open();
    EXPECT_TRUE(screen->loadingView()->isHidden());
    // Later guide requests fail with status 500. The shared data manager is reset so each reload
    // asks the server again.
    server->overrideResponse("live-epg", {.status = 500, .body = "{}"});
    QVContentDataManager::resetSharedInstance();
    for (int change = 0; change < 2; ++change) {
        NSNotificationCenter::defaultCenter().postNotificationName(
            QVLiveBroadcastDidChangeNotification);
        // open() made request 1, so the first change waits for request 2 and the second for
        // request 3.
        ASSERT_TRUE(runUntil([&] { return server->requestCount("live-epg") == 2 + change; }));
        // Waiting until no transfer is active, then draining, lets each failure be handled before
        // the next notification.
        ASSERT_TRUE(runUntil([] { return HTTPClient::shared().activeTaskCount() == 0; }));
        RunLoop::main().drain();
    }
    // Two failures must not stack overlays: there is exactly one loading view, the screen's own,
    // showing the content error, and the two earlier rows remain.
    const auto overlays = ViewFinder(screen->view()).viewsOfClass<QVLoadingView>();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays.front(), screen->loadingView());
    EXPECT_FALSE(overlays.front()->isHidden());
    EXPECT_EQ(overlays.front()->errorMessageLabel.lock()->text(),
              NSLocalizedString("QVMessaging.ContentError"));
    EXPECT_THAT(rows(), testing::SizeIs(2));
}

TEST_F(QVLivestreamViewControllerTest, NoChannelOnAirGivesAnEmptyList) {
    // Three hours past 22:15 is 01:15 UTC the next day, after every broadcast in the guide has
    // ended.
    at(k2215 + 3 * 3600);
    screen = std::make_shared<QVLivestreamViewController>();
    showInWindow(screen);
    // open() is not used here because it waits for non-empty channels. Instead the test waits for
    // the single guide request and the end of its transfer.
    ASSERT_TRUE(runUntil([&] { return server->requestCount("live-epg") == 1; }));
    ASSERT_TRUE(runUntil([&] { return HTTPClient::shared().activeTaskCount() == 0; }));
    RunLoop::main().drain();
    EXPECT_EQ(table().numberOfRowsInSection(0), 0);
}

class QVLivestreamTableViewCellTest : public ScreenTest {
  protected:
    QVLivestreamTableViewCellTest() {
        // London is on UTC in November and one hour ahead in July, which the time cases use.
        NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("Europe/London"));
    }
    ~QVLivestreamTableViewCellTest() override { NSTimeZone::resetDefaultTimeZone(); }

    static std::shared_ptr<QVLivestreamTableViewCell> makeCell() {
        const auto loaded = UINib::loadNibNamed("QVLivestreamTableViewCell", nullptr);
        return std::dynamic_pointer_cast<QVLivestreamTableViewCell>(loaded.topLevelObjects.front());
    }

    // Builds an active channel with one two-hour broadcast starting at `start`, or with no
    // broadcast when `start` is empty.
    static std::shared_ptr<QVLiveChannel> onAir(std::optional<double> start) {
        auto channel = std::make_shared<QVLiveChannel>();
        channel->isActive = true;
        if (start) {
            auto broadcast = std::make_shared<QVLiveBroadcast>();
            broadcast->startDate = NSDate(*start);
            broadcast->endDate = NSDate(*start + 7200);
            channel->broadcasts.push_back(broadcast);
        }
        return channel;
    }
};

TEST_F(QVLivestreamTableViewCellTest, StartTimesReadAsTwelveHourClockInTheDeviceZone) {
    // 2023-11-14 19:05 and 07:05 in London (UTC in November); 2023-07-01 00:30 in summer time.
    EXPECT_EQ(QVLivestreamTableViewCell::startTimeText(NSDate(1'699'988'700.0)), "7:05pm");
    EXPECT_EQ(QVLivestreamTableViewCell::startTimeText(NSDate(1'699'945'500.0)), "7:05am");
    EXPECT_EQ(QVLivestreamTableViewCell::startTimeText(NSDate(1'688'167'800.0)), "12:30am");
    // A German locale still gives "7:05pm", so the text does not follow the locale's clock style.
    NSLocale::setCurrentLocale(NSLocale("de_DE"));
    EXPECT_EQ(QVLivestreamTableViewCell::startTimeText(NSDate(1'699'988'700.0)), "7:05pm");
    NSLocale::resetCurrentLocale();
}

TEST_F(QVLivestreamTableViewCellTest, AReusedCellDropsTheStartTimeOfItsLastChannel) {
    const auto cell = makeCell();
    ASSERT_NE(cell, nullptr);
    // 1,700,000,000 − 600 is 22:03:20 UTC, which London in November shows as 10:03pm.
    cell->setupWithLiveChannel(onAir(1'700'000'000.0 - 600));
    EXPECT_EQ(cell->startTimeLabel.lock()->text(), "Started at 10:03pm");
    // A channel with no broadcast clears both labels rather than leaving the previous channel's
    // text.
    cell->setupWithLiveChannel(onAir(std::nullopt));
    EXPECT_EQ(cell->startTimeLabel.lock()->text().value_or(""), "");
    EXPECT_EQ(cell->showLabel.lock()->text().value_or(""), "");
}

TEST_F(QVLivestreamTableViewCellTest, TheLogoIsSixtyPointsSquareOnTheSmallestPhones) {
    // The smallest phones get a 60-point logo and regular phones an 80-point one. Each profile
    // applies only inside its own loop pass.
    for (const auto& [device, side] : {std::pair{smallPhone(), 60.0}, {regularPhone(), 80.0}}) {
        DeviceProfileScope scope(device);
        const auto cell = makeCell();
        // The cell is given a 320 by 107 frame so that layout sizes the image view.
        cell->setFrame(CGRectMake(0, 0, 320, 107));
        cell->setupWithLiveChannel(onAir(1'700'000'000.0 - 600));
        EXPECT_EQ(cell->providerImageView.lock()->frame().size, CGSizeMake(side, side));
    }
}

}  // namespace
