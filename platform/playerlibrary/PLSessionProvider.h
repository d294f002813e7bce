#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSError.h"
#include "platform/playerlibrary/PLPlaybackSession.h"
#include "platform/playerlibrary/PLVideo.h"

// Makes the playback sessions of videos for a playback controller.
class PLSessionProvider {
  public:
    using Made = std::function<void(std::shared_ptr<PLPlaybackSession>)>;
    using Failed = std::function<void(const NSError&)>;

    virtual ~PLSessionProvider() = default;
    // Exactly one block runs, on a later turn, unless the answer is released first.
    [[nodiscard]] virtual Cancellation makeSession(const std::shared_ptr<PLVideo>& video, Made made,
                                                   Failed failed) = 0;
};

// The server-side-ad plugin's provider. The video's URL is a master playlist whose session data
// ("com.lumora.ad-service") names the ad service; its answer (PLAdServiceResponse) gives the
// breaks stitched into the stream and the video's cue points. A master without that line plays
// without breaks. A playlist or ad service that fails, or an answer that cannot be read, fails
// the session.
class PLAdInsertionSessionProvider : public PLSessionProvider {
  public:
    static constexpr const char* kAdServiceDataId = "com.lumora.ad-service";

    [[nodiscard]] Cancellation makeSession(const std::shared_ptr<PLVideo>& video, Made made,
                                           Failed failed) override;
};
