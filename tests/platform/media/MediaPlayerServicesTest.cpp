#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/ASIdentifierManager.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "platform/media/MPVolumeView.h"

namespace {

struct Listener {
    int plays = 0;
    void play() { ++plays; }
};

TEST(MPRemoteCommandCenterTest, CommandsReachOnlyLiveTargetsAndOnlyWhileEnabled) {
    auto& command = MPRemoteCommandCenter::sharedCommandCenter().playCommand;
    auto listener = std::make_shared<Listener>();
    command.addTarget(listener, &Listener::play);
    EXPECT_FALSE(command.trigger());
    command.enabled = true;
    EXPECT_TRUE(command.trigger());
    EXPECT_EQ(listener->plays, 1);
    // A target that is gone without removing itself is never reached.
    listener.reset();
    EXPECT_FALSE(command.trigger());
    EXPECT_EQ(command.targetCount(), 0u);

    auto kept = std::make_shared<Listener>();
    command.addTarget(kept, &Listener::play);
    command.removeTarget(kept.get());
    EXPECT_FALSE(command.trigger());
    EXPECT_EQ(kept->plays, 0);
}

TEST(AVAudioSessionTest, AnAirPlayRouteReachesEveryRouteButtonAndTheVideoOfPlayers) {
    auto& session = AVAudioSession::sharedInstance();
    EXPECT_TRUE(session.setCategory(AVAudioSessionCategoryPlayback));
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
    EXPECT_EQ(posted, (std::vector<const void*>{first.get(), second.get()}));
    EXPECT_TRUE(first->wirelessRouteActive());
    EXPECT_TRUE(first->routeButton()->isSelected());
    EXPECT_EQ(session.currentRoute().outputs.at(0).portType, AVAudioSessionPortAirPlay);
    EXPECT_EQ(session.currentRoute().outputs.at(0).portName, "Living Room TV");
    EXPECT_TRUE(player->externalPlaybackActive());
    player->allowsExternalPlayback = false;
    EXPECT_FALSE(player->externalPlaybackActive());

    session.disconnectAirPlay();
    EXPECT_EQ(posted.size(), 4u);
    EXPECT_FALSE(second->wirelessRouteActive());

    // A speaker takes the sound only.
    session.connectAirPlay("Kitchen Speaker", false);
    player->allowsExternalPlayback = true;
    EXPECT_TRUE(first->wirelessRouteActive());
    EXPECT_FALSE(player->externalPlaybackActive());
}

TEST(MPNowPlayingInfoCenterTest, HoldsWhatPlaysUntilCleared) {
    auto& center = MPNowPlayingInfoCenter::defaultCenter();
    EXPECT_TRUE(center.nowPlayingInfo.is_null());
    center.nowPlayingInfo = {{MPMediaItemPropertyTitle, "Low Tide"},
                             {MPMediaItemPropertyPlaybackDuration, 2670}};
    EXPECT_EQ(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo[MPMediaItemPropertyTitle],
              "Low Tide");
}

TEST(ASIdentifierManagerTest, TheIdentifierStaysTheSameAndIsZerosWhenTrackingIsLimited) {
    auto& manager = ASIdentifierManager::sharedManager();
    const auto identifier = manager.advertisingIdentifier();
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(manager.advertisingIdentifier(), identifier);
    manager.setAdvertisingTrackingEnabled(false);
    EXPECT_EQ(manager.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
