#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "services/devserver/Catalogue.h"
#include "services/devserver/HlsStream.h"
#include "services/devserver/LiveGuide.h"
#include "services/devserver/MediaFaults.h"
#include "services/devserver/Route.h"

namespace lumora::devserver {

// The media the catalogue's renditions point at, under /media/:
// - vod/<video>/: a plain HLS programme (master, media playlists, segments; ends);
// - once/<video>/: the same with the adverts of each cue point stitched in, whose master names
//   the ad service (once/<video>/ads.json) that describes the breaks; both need the device id
//   the player fills into the rendition's URL;
// - live/<channel>/: a sliding window of the channel's last segments, following the live guide;
// - faults: POST sets a stream's fault (see MediaFaults), DELETE clears them all.
// Must outlive the server that serves its routes.
class MediaRoutes {
  public:
    MediaRoutes(const Catalogue& catalogue, const LiveGuide& guide,
                std::function<std::chrono::system_clock::time_point()> now);

    std::vector<Route> routes();
    MediaFaults& faults() { return faults_; }

    // The ad service's answer for a video, as the server sends it (no value for an unknown
    // video).
    std::optional<nlohmann::json> adService(const std::string& videoId,
                                            const std::string& deviceId) const;

  private:
    struct Programme {
        std::string title;
        double duration;
        std::vector<double> cuePoints;
    };

    Catalogue catalogue_;
    LiveGuide guide_;
    std::function<std::chrono::system_clock::time_point()> now_;
    MediaFaults faults_;

    // The video's programme; answers 404 and no value for a video the catalogue lacks.
    std::optional<Programme> _programme(const std::string& videoId,
                                        httplib::Response& response) const;
    static std::vector<HlsSegment> _segments(const std::string& kind, const std::string& videoId,
                                             const Programme& programme);
    std::vector<HlsSegment> _liveWindow(const std::string& channel) const;
    void _master(const httplib::Request& request, httplib::Response& response);
    void _media(const httplib::Request& request, httplib::Response& response);
    void _segment(const httplib::Request& request, httplib::Response& response);
    void _adService(const httplib::Request& request, httplib::Response& response);
    void _liveMedia(const httplib::Request& request, httplib::Response& response);
    void _liveSegment(const httplib::Request& request, httplib::Response& response);
    void _sendSegment(const std::string& stream, const HlsSegment& segment,
                      httplib::Response& response) const;
};

}  // namespace lumora::devserver
