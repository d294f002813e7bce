#pragma once

// A position the player takes its stream to as soon as the stream can seek.
struct QVPlayerResume {
    enum class Source {
        // The viewer's stored position, or where a restart picks up; until it is used it is the
        // position reported as watched.
        Viewer,
        // Where the receiver stopped when casting ended: used at the next ready or pod end.
        Receiver,
        // Where the stream stood when an AirPlay route ended: for the next ready only.
        AirPlay,
    };

    double position;
    Source source;
};
