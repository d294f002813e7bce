/*
 * Works out how a video plays, how far the user has watched it and its played state, and maps its
 * JSON fields. Playback type comes from the renditions, and watch state from the history record
 * that the screens attach. playedState and percentageOfVideoPlayed both go through
 * _startedPosition, so they agree on when a video counts as begun.
 */
#include "shared/Models/QVVideoObject.h"

#include <algorithm>
#include <cmath>

// The stream with server-side ads wins over the plain HLS one when both exist.
QVVideoPlaybackType QVVideoObject::playbackType() const {
    if (videoRenditions && videoRenditions->hasOnceRendition()) {
        return QVVideoPlaybackType::Once;
    }
    // A video-cloud rendition without an HLS URL counts as no stream.
    if (videoRenditions && videoRenditions->videoCloud && videoRenditions->videoCloud->hlsUrl) {
        return QVVideoPlaybackType::VideoCloud;
    }
    return QVVideoPlaybackType::None;
}

QVVideoPlayedState QVVideoObject::playedState() const {
    if (!history) {
        return QVVideoPlayedState::Unplayed;
    }
    // A complete record counts as complete whatever its position.
    if (history->isComplete) {
        return QVVideoPlayedState::Complete;
    }
    // A record with no position, or one under a whole second, still reads as unplayed.
    return _startedPosition() ? QVVideoPlayedState::InProgress : QVVideoPlayedState::Unplayed;
}

double QVVideoObject::percentageOfVideoPlayed() const {
    const auto position = _startedPosition();
    if (!position) {
        return 0;
    }
    // With a missing or zero duration, any started position counts as fully played, and the
    // division below is never reached with zero.
    if (!duration || *duration == 0) {
        return 1;
    }
    // For example, 90 s of a 600 s video gives 0.15. A position past the end clamps to 1, and a
    // negative one to 0.
    return std::clamp(*position / *duration, 0.0, 1.0);
}

std::optional<double> QVVideoObject::_startedPosition() const {
    // trunc drops the fraction, so 0.9 s is not started but 1.0 s is; positions of -1 s or less
    // are kept.
    if (!history || !history->currentPosition || std::trunc(*history->currentPosition) == 0) {
        return std::nullopt;
    }
    return history->currentPosition;
}

const JSONMapping<QVVideoObject>& QVVideoObject::JSONKeyPathsByPropertyKey() {
    // videoType is read from the key "type" and isGeoblocked from "geoblock"; the three dates are
    // parsed from ISO 8601 timestamps.
    static const JSONMapping<QVVideoObject> mapping{
        {"showId", &QVVideoObject::showId, "showId"},
        {"showTitle", &QVVideoObject::showTitle, "showTitle"},
        {"videoId", &QVVideoObject::videoId, "videoId"},
        {"name", &QVVideoObject::name, "name"},
        {"episode", &QVVideoObject::episode, "episode"},
        {"season", &QVVideoObject::season, "season"},
        {"synopsis", &QVVideoObject::synopsis, "synopsis"},
        {"videoRenditions", &QVVideoObject::videoRenditions, "videoRenditions"},
        {"airedDate", &QVVideoObject::airedDate, "airedDate",
         iso8601TimestampToDateJSONTransformer()},
        {"availableDate", &QVVideoObject::availableDate, "availableDate",
         iso8601TimestampToDateJSONTransformer()},
        {"expiryDate", &QVVideoObject::expiryDate, "expiryDate",
         iso8601TimestampToDateJSONTransformer()},
        {"duration", &QVVideoObject::duration, "duration"},
        {"isGeoblocked", &QVVideoObject::isGeoblocked, "geoblock", booleanJSONTransformer()},
        {"images", &QVVideoObject::images, "images"},
        {"externalMediaId", &QVVideoObject::externalMediaId, "externalMediaId"},
        {"cuePoints", &QVVideoObject::cuePoints, "cuePoints"},
        {"videoType", &QVVideoObject::videoType, "type"},
        {"castEnabled", &QVVideoObject::castEnabled, "castEnabled"},
        {"creditsCuePoint", &QVVideoObject::creditsCuePoint, "creditsCuePoint"},
        {"channel", &QVVideoObject::channel, "channel"},
        {"genres", &QVVideoObject::genres, "genres"},
    };
    return mapping;
}
