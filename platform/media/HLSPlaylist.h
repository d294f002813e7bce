#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

// One rendition a master playlist offers.
struct HLSVariant {
    NSURL URL;
    long bandwidth = 0;
    std::string resolution;
};

// A session-data line of a master playlist (what a stream tells its players beside the media).
struct HLSSessionData {
    std::string dataId;
    std::optional<NSURL> URL;
    std::optional<std::string> value;
};

struct HLSMediaSegment {
    NSURL URL;
    double duration = 0;
    std::string title;
    bool discontinuity = false;
    // The media sequence number.
    long sequence = 0;
};

// An HLS playlist, read by a small parser of our own for the tags our servers write:
// EXTM3U, VERSION, STREAM-INF, SESSION-DATA (master); TARGETDURATION, MEDIA-SEQUENCE,
// PLAYLIST-TYPE, EXTINF, DISCONTINUITY, ENDLIST (media). Other tags and comments are skipped.
// URIs resolve against the playlist's URL and must stay http or https.
struct HLSPlaylist {
    enum class Kind { Master, Media };

    // Larger texts are refused before they are read.
    static constexpr std::size_t kMaximumLength = 8 * 1024 * 1024;
    static constexpr std::size_t kMaximumEntries = 100000;
    // Longest segment or target duration accepted, seconds.
    static constexpr double kMaximumDuration = 3600;

    Kind kind = Kind::Media;
    std::vector<HLSVariant> variants;
    std::vector<HLSSessionData> sessionData;
    double targetDuration = 0;
    long mediaSequence = 0;
    bool endList = false;
    std::string playlistType;
    std::vector<HLSMediaSegment> segments;

    // The playlist, or an AVFoundationErrorDomain error (AVErrorFileFormatNotRecognized) naming
    // the line that is wrong.
    static std::variant<HLSPlaylist, NSError> parse(std::string_view text, const NSURL& base);

    // Seconds the segments last together.
    double duration() const;
};
