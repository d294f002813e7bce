/*
 * Parses HLS playlist text. parse refuses text that is too long, drops a leading byte order mark,
 * splits the text on newlines, trims each line, requires #EXTM3U first and passes every later line
 * to Reader. Reader fixes the playlist's kind at its first master or media tag, keeps a STREAM-INF
 * or EXTINF pending until the next URI line completes it, and counts entries against the limit.
 * Any bad line throws a Refusal, which parse turns into an AVError naming the line number, so a
 * playlist is accepted or refused as a whole.
 */
#include "platform/media/HLSPlaylist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include <fmt/format.h>

#include "platform/media/AVError.h"

namespace {

// A line that is wrong: the whole playlist is refused.
struct Refusal {
    // Text that follows "line N:" in the resulting error.
    std::string message;
};

std::string_view trimmed(std::string_view line) {
    // Dropping a trailing carriage return lets CRLF text read like LF text.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

double decimal(std::string_view text, double maximum, std::string_view what) {
    // The copy supplies the terminating null that strtod needs.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = copy.empty() ? NAN : std::strtod(copy.c_str(), &end);
    // "6.006" passes; "6s" fails because end stops at the 's'; "inf" parses but is not finite; an
    // overflow sets errno; any negative or anything over maximum fails.
    if (copy.empty() || end != copy.c_str() + copy.size() || errno != 0 || !std::isfinite(value) ||
        value < 0 || value > maximum) {
        throw Refusal{fmt::format("{} \"{}\" is not a number from 0 to {}", what, copy, maximum)};
    }
    return value;
}

long whole(std::string_view text, std::string_view what) {
    // Only digits are allowed, no sign, and at most 15 of them, so the result stays below 10^15.
    if (text.empty() || text.size() > 15) {
        throw Refusal{fmt::format("{} \"{}\" is not a whole number", what, text)};
    }
    long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            throw Refusal{fmt::format("{} \"{}\" is not a whole number", what, text)};
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

// KEY=VALUE,KEY="quoted, value",...
std::map<std::string, std::string> attributes(std::string_view list) {
    std::map<std::string, std::string> found;
    while (!list.empty()) {
        const auto equals = list.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            throw Refusal{fmt::format("attribute list \"{}\" is malformed", list)};
        }
        std::string key(list.substr(0, equals));
        list.remove_prefix(equals + 1);
        std::string value;
        if (!list.empty() && list.front() == '"') {
            const auto close = list.find('"', 1);
            if (close == std::string_view::npos) {
                throw Refusal{"a quoted attribute value is not closed"};
            }
            value = std::string(list.substr(1, close - 1));
            list.remove_prefix(close + 1);
        } else {
            const auto comma = list.find(',');
            value = std::string(list.substr(0, comma));
            // With no comma left, the rest of the list is the value and all of it is consumed.
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma);
        }
        if (!list.empty()) {
            if (list.front() != ',') {
                throw Refusal{fmt::format("attribute {} is followed by \"{}\"", key, list)};
            }
            list.remove_prefix(1);
        }
        found[std::move(key)] = std::move(value);
    }
    return found;
}

// A relative reference resolves against the playlist's URL; the result must still be http or
// https.
NSURL resolved(std::string_view reference, const NSURL& base) {
    const auto url = NSURL::URLWithString(std::string(reference), base);
    const auto scheme = url ? url->scheme() : std::nullopt;
    if (!url || !scheme || (*scheme != "http" && *scheme != "https")) {
        throw Refusal{fmt::format("URI \"{}\" is not an http or https URL", reference)};
    }
    return *url;
}

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

class Reader {
  public:
    explicit Reader(const NSURL& base) : base_(base) {}

    // Lines without # are URIs. Tags not matched below, including VERSION, and comments fall
    // through without effect.
    void line(std::string_view line) {
        if (line.empty()) {
            return;
        }
        if (line.front() != '#') {
            _uri(line);
        } else if (startsWith(line, "#EXT-X-STREAM-INF:")) {
            _master();
            const auto found = attributes(line.substr(18));
            const auto bandwidth = found.find("BANDWIDTH");
            if (bandwidth == found.end()) {
                throw Refusal{"a stream has no BANDWIDTH"};
            }
            // The URL holds the base until the URI line sets it; a second STREAM-INF before a URI
            // replaces this pending one.
            pendingVariant_ = HLSVariant{base_, whole(bandwidth->second, "BANDWIDTH"),
                                         found.count("RESOLUTION") ? found.at("RESOLUTION") : ""};
        } else if (startsWith(line, "#EXT-X-SESSION-DATA:")) {
            _master();
            auto found = attributes(line.substr(20));
            if (!found.count("DATA-ID")) {
                throw Refusal{"session data has no DATA-ID"};
            }
            HLSSessionData data{found["DATA-ID"], std::nullopt, std::nullopt};
            if (found.count("URI")) {
                data.URL = resolved(found["URI"], base_);
            }
            if (found.count("VALUE")) {
                data.value = found["VALUE"];
            }
            // Session data counts toward the entry limit before it is stored.
            _count();
            playlist_.sessionData.push_back(std::move(data));
        } else if (startsWith(line, "#EXTINF:")) {
            _media();
            const auto rest = line.substr(8);
            const auto comma = rest.find(',');
            // "10.0,Intro" gives 10 s titled "Intro"; with no comma the whole rest is the duration
            // and the title is empty. The discontinuity flag belongs to this segment only and is
            // cleared next.
            pendingSegment_ = HLSMediaSegment{
                base_, decimal(rest.substr(0, comma), HLSPlaylist::kMaximumDuration, "EXTINF"),
                comma == std::string_view::npos ? "" : std::string(rest.substr(comma + 1)),
                discontinuity_, 0};
            discontinuity_ = false;
        } else if (startsWith(line, "#EXT-X-TARGETDURATION:")) {
            _media();
            playlist_.targetDuration =
                decimal(line.substr(22), HLSPlaylist::kMaximumDuration, "TARGETDURATION");
        } else if (startsWith(line, "#EXT-X-MEDIA-SEQUENCE:")) {
            _media();
            // Must precede segments, because each segment's sequence number is worked out from it
            // when its URI arrives.
            if (!playlist_.segments.empty()) {
                throw Refusal{"MEDIA-SEQUENCE comes after a segment"};
            }
            playlist_.mediaSequence = whole(line.substr(22), "MEDIA-SEQUENCE");
        } else if (startsWith(line, "#EXT-X-PLAYLIST-TYPE:")) {
            _media();
            playlist_.playlistType = std::string(line.substr(21));
            if (playlist_.playlistType != "VOD" && playlist_.playlistType != "EVENT") {
                throw Refusal{fmt::format("PLAYLIST-TYPE \"{}\"", playlist_.playlistType)};
            }
        } else if (line == "#EXT-X-DISCONTINUITY") {
            _media();
            discontinuity_ = true;
        } else if (line == "#EXT-X-ENDLIST") {
            _media();
            playlist_.endList = true;
        }
    }

    HLSPlaylist finish() {
        // A tag still waiting for its URI at the end refuses the whole playlist.
        if (pendingVariant_ || pendingSegment_) {
            throw Refusal{"the last tag has no URI after it"};
        }
        if (!kind_) {
            // A playlist with no master or media tag at all reads as a media playlist.
            kind_ = HLSPlaylist::Kind::Media;
        }
        playlist_.kind = *kind_;
        return std::move(playlist_);
    }

  private:
    void _kind(HLSPlaylist::Kind kind) {
        // The first tag fixes the kind; a tag of the other kind afterwards refuses the playlist.
        if (kind_ && *kind_ != kind) {
            throw Refusal{"master and media tags are mixed"};
        }
        kind_ = kind;
    }
    void _master() { _kind(HLSPlaylist::Kind::Master); }
    void _media() { _kind(HLSPlaylist::Kind::Media); }
    void _count() const {
        // Checked before each addition, so the three lists together never exceed kMaximumEntries.
        if (playlist_.segments.size() + playlist_.variants.size() + playlist_.sessionData.size() >=
            HLSPlaylist::kMaximumEntries) {
            throw Refusal{"the playlist has too many entries"};
        }
    }

    void _uri(std::string_view line) {
        _count();
        if (pendingVariant_) {
            pendingVariant_->URL = resolved(line, base_);
            playlist_.variants.push_back(std::move(*pendingVariant_));
            pendingVariant_.reset();
        } else if (pendingSegment_) {
            // ENDLIST is checked for segments only, not for variants.
            if (playlist_.endList) {
                throw Refusal{"a segment comes after ENDLIST"};
            }
            pendingSegment_->URL = resolved(line, base_);
            // With MEDIA-SEQUENCE:100, the third segment gets 102.
            pendingSegment_->sequence =
                playlist_.mediaSequence + static_cast<long>(playlist_.segments.size());
            playlist_.segments.push_back(std::move(*pendingSegment_));
            pendingSegment_.reset();
        } else {
            throw Refusal{fmt::format("URI \"{}\" follows no STREAM-INF or EXTINF", line)};
        }
    }

    // A reference: the Reader relies on parse's base argument outliving it.
    const NSURL& base_;
    HLSPlaylist playlist_;
    std::optional<HLSPlaylist::Kind> kind_;
    std::optional<HLSVariant> pendingVariant_;
    std::optional<HLSMediaSegment> pendingSegment_;
    bool discontinuity_ = false;
};

}  // namespace

std::variant<HLSPlaylist, NSError> HLSPlaylist::parse(std::string_view text, const NSURL& base) {
    const auto refuse = [&](const std::string& message) {
        return AVErrorMake(
            AVErrorFileFormatNotRecognized,
            fmt::format("The playlist {} cannot be read: {}.", base.absoluteString(), message));
    };
    // Checked before any line is read.
    if (text.size() > kMaximumLength) {
        return refuse("it is too long");
    }
    // A leading UTF-8 byte order mark is dropped so the first line can match #EXTM3U.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Reader reader(base);
    bool first = true;
    // Counts every line, the first and blank ones included, so the reported number is the line's
    // 1-based position in the text.
    std::size_t number = 0;
    try {
        while (!text.empty()) {
            const auto end = text.find('\n');
            const auto line = trimmed(text.substr(0, end));
            // The last line may lack a newline; then the rest of the text is consumed.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++number;
            if (first) {
                if (line != "#EXTM3U") {
                    throw Refusal{"it does not begin with #EXTM3U"};
                }
                first = false;
                continue;
            }
            reader.line(line);
        }
        if (first) {
            // Still true only if there was no line at all.
            throw Refusal{"it is empty"};
        }
        return reader.finish();
    } catch (const Refusal& refusal) {
        return refuse(fmt::format("line {}: {}", number, refusal.message));
    }
}

// The sum of the EXTINF durations; zero for a master playlist, which has no segments.
double HLSPlaylist::duration() const {
    double total = 0;
    for (const auto& segment : segments) {
        total += segment.duration;
    }
    return total;
}
