#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

enum class CastMediaStreamType { None, Buffered, Live };
enum class CastMediaMetadataType { Generic, Movie, TVShow };

struct CastMediaMetadata {
    CastMediaMetadataType metadataType = CastMediaMetadataType::Generic;
    std::string title;
    std::string subtitle;
    std::string seriesTitle;
};

// What a sender asks a receiver to load.
struct CastMediaInformation {
    std::string contentID;
    CastMediaStreamType streamType = CastMediaStreamType::Buffered;
    std::string contentType;
    CastMediaMetadata metadata;
    // Seconds; absent when the sender does not know it.
    std::optional<double> streamDuration;
    nlohmann::json customData;
};

enum class CastMediaPlayerState { Unknown, Idle, Playing, Paused, Buffering, Loading };
enum class CastMediaPlayerIdleReason { None, Finished, Cancelled, Interrupted, Error };

// The receiver's player as the sender last heard of it.
struct CastMediaStatus {
    CastMediaPlayerState playerState = CastMediaPlayerState::Unknown;
    CastMediaPlayerIdleReason idleReason = CastMediaPlayerIdleReason::None;
    double streamPosition = 0;
    std::optional<CastMediaInformation> mediaInformation;
};
