/*
 * Publishes the video's title, show and duration to the system's now-playing information and
 * points the lock screen's play, pause and toggle commands at the player. update replaces the
 * targets each time it runs. clear empties the information and disables every command but removes
 * no target, so a player that goes must still call removeTargets.
 */
#include "app/Controllers/Player/QVPlayerNowPlaying.h"

#include "app/Controllers/Player/QVPlayerExternalPlaybackHost.h"
#include "platform/media/MPNowPlayingInfoCenter.h"
#include "platform/media/MPRemoteCommandCenter.h"
#include "shared/Models/QVVideoObject.h"

void QVPlayerNowPlaying::update(const std::shared_ptr<QVPlayerExternalPlaybackHost>& player) {
    // The player must have a video; a missing name or show title becomes an empty string and a
    // missing duration becomes 0.
    const auto& video = *player->video();
    MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo = {
        {MPMediaItemPropertyTitle, video.name.value_or("")},
        {MPMediaItemPropertyAlbumTitle, video.showTitle.value_or("")},
        {MPMediaItemPropertyPlaybackDuration, video.duration.value_or(0)}};
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    // Taking this player's targets off first keeps repeated updates from adding the same action
    // twice to one command.
    removeTargets(player.get());
    const std::pair<MPRemoteCommand*, void (QVPlayerExternalPlaybackHost::*)()> targets[] = {
        {&commands.playCommand, &QVPlayerExternalPlaybackHost::play},
        {&commands.pauseCommand, &QVPlayerExternalPlaybackHost::pause},
        {&commands.togglePlayPauseCommand, &QVPlayerExternalPlaybackHost::playPause}};
    for (const auto& [command, action] : targets) {
        command->enabled = true;
        command->addTarget(player, action);
    }
    // Skip commands get no target here and are switched off, so the lock screen offers only play,
    // pause and toggle.
    commands.skipForwardCommand.enabled = false;
    commands.skipBackwardCommand.enabled = false;
}

void QVPlayerNowPlaying::clear() {
    MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo = nullptr;
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    for (auto* command :
         {&commands.playCommand, &commands.pauseCommand, &commands.togglePlayPauseCommand,
          &commands.skipForwardCommand, &commands.skipBackwardCommand}) {
        command->enabled = false;
    }
}

void QVPlayerNowPlaying::removeTargets(const QVPlayerExternalPlaybackHost* player) {
    auto& commands = MPRemoteCommandCenter::sharedCommandCenter();
    for (auto* command :
         {&commands.playCommand, &commands.pauseCommand, &commands.togglePlayPauseCommand}) {
        command->removeTarget(player);
    }
}
