#pragma once

// The player's mode, worked out afresh on every call of playbackState().
enum class QVPlayerPlaybackState : unsigned {
    None = 0,
    Once = 1,
    VideoCloud = 2,
    Casting = 3,
};

enum class QVPlayerContentState : unsigned {
    Ad = 0,
    Content = 1,
};

enum class QVPlayerErrorState : unsigned {
    None = 0,
    Geoblocked = 1,
    Playback = 2,
    CannotCast = 3,
};
