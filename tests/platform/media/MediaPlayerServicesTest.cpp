/*
 * Tests the shared media services: remote commands and their targets, the audio session's category
 * and AirPlay routes as MPVolumeView and AVPlayer see them, the route picker sheet, now-playing
 * info and the advertising identifier. Each service is one shared instance reached through a
 * static accessor, so a test acts on the same object the platform code uses. Route changes reach
 * volume views through MPVolumeViewWirelessRouteActiveDidChangeNotification, which the tests count
 * through the default notification center.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UIDevice.h"
#include "platform/media/ASIdentifierManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "platform/media/MPVolumeView.h"
#include "platform/ui/UISystemSheet.h"
#include "tests/platform/ui/SystemSheetMotion.h"

namespace {

// Held by a shared_ptr so the command can tell when its target is gone.
struct Listener {
    int plays = 0;
    void play() { ++plays; }
};

TEST(MPRemoteCommandCenterTest, CommandsReachOnlyLiveTargetsAndOnlyWhileEnabled) {
    auto& command = MPRemoteCommandCenter::sharedCommandCenter().playCommand;
    auto listener = std::make_shared<Listener>();
    command.addTarget(listener, &Listener::play);
    // Until enabled is set, trigger returns false and reaches no target.
    EXPECT_FALSE(command.trigger());
    command.enabled = true;
    EXPECT_TRUE(command.trigger());
    EXPECT_EQ(listener->plays, 1);
    // A target that is gone without removing itself is never reached.
    listener.reset();
    EXPECT_FALSE(command.trigger());
    // The dead target has been dropped, so the count reads 0.
    EXPECT_EQ(command.targetCount(), 0u);

    auto kept = std::make_shared<Listener>();
    command.addTarget(kept, &Listener::play);
    // removeTarget takes the raw pointer and works while the target is still alive.
    command.removeTarget(kept.get());
    EXPECT_FALSE(command.trigger());
    EXPECT_EQ(kept->plays, 0);
}

TEST(AVAudioSessionTest, AnAirPlayRouteReachesEveryRouteButtonAndTheVideoOfPlayers) {
    auto& session = AVAudioSession::sharedInstance();
    EXPECT_TRUE(session.setCategory(AVAudioSessionCategoryPlayback));
    // An unknown category name is refused and leaves the category as it was.
    EXPECT_FALSE(session.setCategory("AVAudioSessionCategoryNonsense"));
    EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayback);

    const auto first = MPVolumeView::make({{0, 0}, {44, 44}});
    const auto second = MPVolumeView::make({{0, 0}, {44, 44}});
    std::vector<const void*> posted;
    auto observation = NSNotificationCenter::defaultCenter().observe(
        MPVolumeViewWirelessRouteActiveDidChangeNotification, nullptr,
        [&](const NSNotification& notification) { posted.push_back(notification.object.get()); });
    const auto player = AVPlayer::playerWithPlayerItem(nullptr);

    session.connectAirPlay("Living Room TV", true);
    // One notice per volume view, first before second.
    EXPECT_EQ(posted, (std::vector<const void*>{first.get(), second.get()}));
    EXPECT_TRUE(first->wirelessRouteActive());
    EXPECT_TRUE(first->routeButton()->isSelected());
    EXPECT_EQ(session.currentRoute().outputs.at(0).portType, AVAudioSessionPortAirPlay);
    EXPECT_EQ(session.currentRoute().outputs.at(0).portName, "Living Room TV");
    // The route was connected with true, so a player that allows external playback sends its video
    // there; turning the flag off stops it.
    EXPECT_TRUE(player->externalPlaybackActive());
    player->allowsExternalPlayback = false;
    EXPECT_FALSE(player->externalPlaybackActive());

    session.disconnectAirPlay();
    // Disconnecting posts once more per view: 2 + 2 = 4.
    EXPECT_EQ(posted.size(), 4u);
    EXPECT_FALSE(second->wirelessRouteActive());

    // A speaker takes the sound only.
    session.connectAirPlay("Kitchen Speaker", false);
    player->allowsExternalPlayback = true;
    EXPECT_TRUE(first->wirelessRouteActive());
    EXPECT_FALSE(player->externalPlaybackActive());
}

// The route button's picker: the device itself and the AirPlay devices in reach, the route in
// force ticked; a choice moves the route as the system's side does.
TEST(MPVolumeViewTest, TheRouteButtonOpensAPickerOfTheDeviceAndTheAirPlayDevicesInReach) {
    auto& session = AVAudioSession::sharedInstance();
    session.addAirPlayDevice({"Bedroom TV", true});
    session.addAirPlayDevice({"Kitchen Speaker", false});
    const auto view = MPVolumeView::make({{0, 0}, {44, 44}});
    std::vector<bool> posted;
    auto observation = NSNotificationCenter::defaultCenter().observe(
        MPVolumeViewWirelessRouteActiveDidChangeNotification, nullptr,
        [&](const NSNotification&) { posted.push_back(view->wirelessRouteActive()); });
    // Opens the picker through the button's touch-up action, records each choice's title and tick,
    // chooses index and checks that the sheet has closed.
    const auto pick = [&view](std::size_t index) {
        view->routeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        const auto sheets = UISystemSheet::presentedSheets();
        EXPECT_EQ(sheets.size(), 1u);
        std::vector<std::pair<std::string, bool>> shown;
        for (const auto& choice : sheets.at(0)->choices()) {
            shown.emplace_back(choice.title, choice.checked);
        }
        sheets.at(0)->choose(index);
        EXPECT_TRUE(UISystemSheet::presentedSheets().empty());
        return shown;
    };
    const auto device = UIDevice::currentDevice()->model();
    using Shown = std::vector<std::pair<std::string, bool>>;

    // Choice 0 is the device itself, then the AirPlay devices in the order added.
    EXPECT_EQ(pick(1), (Shown{{device, true}, {"Bedroom TV", false}, {"Kitchen Speaker", false}}));
    EXPECT_EQ(session.airPlayDeviceName(), "Bedroom TV");
    EXPECT_TRUE(session.isAirPlayVideoActive());
    // From one AirPlay device to another through the device's own output.
    EXPECT_EQ(pick(2), (Shown{{device, false}, {"Bedroom TV", true}, {"Kitchen Speaker", false}}));
    EXPECT_EQ(session.airPlayDeviceName(), "Kitchen Speaker");
    EXPECT_FALSE(session.isAirPlayVideoActive());
    EXPECT_EQ(pick(0), (Shown{{device, false}, {"Bedroom TV", false}, {"Kitchen Speaker", true}}));
    EXPECT_FALSE(session.isAirPlayActive());
    // One notice for turning on, two for the switch (off, then on) and one for going back to the
    // device.
    EXPECT_EQ(posted, (std::vector<bool>{true, false, true, false}));
    // An unknown name is refused and leaves AirPlay off.
    EXPECT_FALSE(session.connectAirPlayDeviceNamed("Nowhere TV"));
    EXPECT_FALSE(session.isAirPlayActive());
}

// The picker on screen follows the route however it changes, and slides in and out.
TEST(MPVolumeViewTest, TheRoutePickerFollowsTheRouteAndSlidesUpAndDown) {
    ManualClockScope clock;
    auto& session = AVAudioSession::sharedInstance();
    session.addAirPlayDevice({"Bedroom TV", true});
    const auto view = MPVolumeView::make({{0, 0}, {44, 44}});
    const auto ticked = [] {
        std::vector<std::string> names;
        for (const auto& choice : UISystemSheet::presentedSheets().at(0)->choices()) {
            if (choice.checked) {
                names.push_back(choice.title);
            }
        }
        return names;
    };
    view->routeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(ticked(), std::vector<std::string>{UIDevice::currentDevice()->model()});
    // The open sheet moves its tick as the session's route changes from outside it.
    session.connectAirPlayDeviceNamed("Bedroom TV");
    EXPECT_EQ(ticked(), std::vector<std::string>{"Bedroom TV"});
    session.disconnectAirPlay();
    EXPECT_EQ(ticked(), std::vector<std::string>{UIDevice::currentDevice()->model()});
    UISystemSheet::presentedSheets().at(0)->cancel();

    // The shared helper opens the sheet through the button, drives the clock while it slides, and
    // closes it by choosing index 1.
    lumora::test::expectSheetSlidesUpAndDown(
        clock,
        [&view] { view->routeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside); },
        [] { UISystemSheet::presentedSheets().at(0)->choose(1); });
    EXPECT_EQ(session.airPlayDeviceName(), "Bedroom TV");
    // Leaves the session on the device's own output.
    session.disconnectAirPlay();
}

TEST(MPNowPlayingInfoCenterTest, HoldsWhatPlaysUntilCleared) {
    auto& center = MPNowPlayingInfoCenter::defaultCenter();
    EXPECT_TRUE(center.nowPlayingInfo.is_null());
    center.nowPlayingInfo = {{MPMediaItemPropertyTitle, "Low Tide"},
                             {MPMediaItemPropertyPlaybackDuration, 2670}};
    // A fresh defaultCenter() call sees the value set through the earlier reference.
    EXPECT_EQ(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo[MPMediaItemPropertyTitle],
              "Low Tide");
}

TEST(ASIdentifierManagerTest, TheIdentifierStaysTheSameAndIsZerosWhenTrackingIsLimited) {
    auto& manager = ASIdentifierManager::sharedManager();
    const auto identifier = manager.advertisingIdentifier();
    // 36 characters, the length of a hyphenated UUID string.
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(manager.advertisingIdentifier(), identifier);
    manager.setAdvertisingTrackingEnabled(false);
    EXPECT_EQ(manager.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
