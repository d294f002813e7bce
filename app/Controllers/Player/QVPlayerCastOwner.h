#pragma once

// Who set a playback up on the receiver: a player makes one and keeps it for its life, so that
// only it can clear that playback again.
class QVPlayerCastOwner {};
