#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cast/CastDevice.h"
#include "platform/cast/CastMediaInformation.h"
#include "platform/cast/CastSessionManagerListener.h"
#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

class CastSession;

enum class CastReceiverPhase { Idle, Loading, Ad, Content, Ended, Failed };

// The receiver application of our own, on one discoverable device. It loads a video's ad
// service answer from the devserver's media (`<mediaBaseURL>/once/<video>/ads.json`), plays the
// programme on the run loop's clock with its ad pods, and speaks the custom channel's JSON
// messages. Messages from the sender are outside input: anything malformed is logged and
// ignored. The fault-injection calls stand for what a network or a receiver may do.
class CastReceiver : public std::enable_shared_from_this<CastReceiver> {
  public:
    static constexpr const char* kMessageNamespace = "urn:x-cast:LumoraCast";
    static constexpr double kTickInterval = 0.5;

    struct Options {
        CastDevice device;
        std::string applicationID;
        // Where the devserver serves its media ("https://127.0.0.1:<port>/media").
        NSURL mediaBaseURL;
        // Seconds between two "content-progress" messages.
        double progressInterval = 1;
    };

    static std::shared_ptr<CastReceiver> make(Options options);
    explicit CastReceiver(Options options);

    const CastDevice& device() const { return options_.device; }
    const std::string& applicationID() const { return options_.applicationID; }
    CastReceiverPhase phase() const { return phase_; }
    CastMediaPlayerState playerState() const { return playerState_; }
    double contentTime() const { return contentTime_; }
    double duration() const { return duration_; }
    const std::optional<CastMediaInformation>& loadedMedia() const { return loadedMedia_; }
    // The pod playing and the advert in it (0-based), while in an ad.
    std::optional<std::size_t> podIndex() const;
    std::optional<std::size_t> adIndex() const;
    std::size_t podCount() const { return pods_.size(); }
    bool isConnected() const;

    // Every message on the custom namespace as it was read (the well-formed ones) and as sent.
    const std::vector<nlohmann::json>& messagesIn() const { return messagesIn_; }
    const std::vector<nlohmann::json>& messagesOut() const { return messagesOut_; }
    std::size_t rejectedMessageCount() const { return rejectedMessages_; }
    std::size_t mediaLoadCount() const { return mediaLoads_; }
    std::size_t stopCount() const { return stops_; }

    // One line for the host's tree: device, phase, position and player state.
    std::string describe() const;

    // What the sender's media client and channel ask for.
    void loadMedia(const CastMediaInformation& information, bool autoplay);
    void play();
    void pause();
    void stop();
    void receiveTextMessage(const std::string& protocolNamespace, const std::string& message);

    // Fault injection.
    void sendRaw(const std::string& message,
                 const std::string& protocolNamespace = kMessageNamespace);
    void dropConnection();
    void reconnect();
    void endSession(std::optional<NSError> error);
    // The next session launch fails with `error`.
    void refuseNextSession(NSError error) { refusal_ = std::move(error); }

    // The library's side.
    std::optional<NSError> _acceptSession(const std::shared_ptr<CastSession>& session,
                                          const std::string& applicationID);
    void _sessionEnded(const std::shared_ptr<CastSession>& session, bool stopApplication);
    void _deviceLost();
    void _rename(const std::string& friendlyName);

  private:
    struct Ad {
        double duration;
        std::string clickThroughURL;
    };
    struct Pod {
        double timeOffset;
        std::vector<Ad> ads;
        bool played = false;
    };

    Options options_;
    std::weak_ptr<CastSession> session_;
    std::optional<NSError> refusal_;
    CastReceiverPhase phase_ = CastReceiverPhase::Idle;
    CastMediaPlayerState playerState_ = CastMediaPlayerState::Idle;
    CastMediaPlayerIdleReason idleReason_ = CastMediaPlayerIdleReason::None;
    std::optional<CastMediaInformation> loadedMedia_;
    bool autoplay_ = true;
    double contentTime_ = 0;
    double duration_ = 0;
    std::vector<Pod> pods_;
    std::size_t pod_ = 0;
    std::size_t ad_ = 0;
    double adElapsed_ = 0;
    double sinceProgress_ = 0;
    double lastTick_ = 0;
    Cancellation ticker_;
    Cancellation loading_;
    std::vector<nlohmann::json> messagesIn_;
    std::vector<nlohmann::json> messagesOut_;
    std::size_t rejectedMessages_ = 0;
    std::size_t mediaLoads_ = 0;
    std::size_t stops_ = 0;

    void _loaded(const std::string& body, double startTime);
    void _failLoad(const std::string& reason);
    void _endPlayback(CastReceiverPhase phase, CastMediaPlayerIdleReason reason);
    void _tick();
    void _advanceContent(double seconds);
    void _advanceAd(double seconds);
    void _startPod(std::size_t index);
    void _startAd();
    void _seek(double position);
    void _replyToStatusRequest();
    void _reject(const std::string& reason, const std::string& message);
    void _send(nlohmann::json message);
    void _sendProgress();
    void _sendMediaStatus();
    void _updateTicker();
    void _withSessionManager(
        const std::function<void(CastSessionManager&, const std::shared_ptr<CastSession>&)>& call);
};
