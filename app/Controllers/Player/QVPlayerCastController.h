#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Controllers/Player/QVPlayerCastDelegate.h"
#include "app/Controllers/Player/QVPlayerCastOwner.h"
#include "app/Controllers/Player/QVPlayerCastReceiverSide.h"
#include "shared/Models/QVVideoObject.h"

class UIView;

inline constexpr const char* kQVPlayerCastControllerDeviceListChanged =
    "kQVPlayerCastControllerDeviceListChanged";

enum class QVCastCustomEventType : unsigned {
    Seek = 0,
    StatusRequest = 1,
};

// Connects the app to a cast receiver: one shared instance for the process, started at launch,
// behind class methods that forward to it. It reports the session's life and the receiver's
// custom-channel events to one delegate (the player shown), loads a video on the receiver with
// the app's custom data, forwards play, pause and seek, and turns the receiver's ad reports into
// placeholder pods. It reaches the receiver through its receiver side: the cast library, or a
// test's stand-in. Main run loop only.
class QVPlayerCastController : public QVPlayerCastReceiverEvents {
  public:
    static constexpr const char* kReceiverApplicationID = "LUMORA-RECEIVER-1";
    static constexpr const char* kMessageNamespace = "urn:x-cast:LumoraCast";
    // The receiver's pods are its own; a larger count than this is not believed.
    static constexpr long kMaximumAdsInPod = 50;

    // Sets up the cast context for our receiver (unless something set it up already) and starts
    // the shared controller on the cast library.
    static void start();
    // Makes the shared controller on `side`, which it then listens to; once started, a later
    // start leaves it as it is.
    static void startWithReceiverSide(const std::shared_ptr<QVPlayerCastReceiverSide>& side);
    // Null before start().
    static std::shared_ptr<QVPlayerCastController> sharedController();

    explicit QVPlayerCastController(std::shared_ptr<QVPlayerCastReceiverSide> side)
        : side_(std::move(side)) {}

    static bool canCast();
    static void addCastButtonToView(UIView& view);
    static void setDelegate(const std::shared_ptr<QVPlayerCastDelegate>& delegate);
    static bool hasActiveCastSession();
    static long totalDevices();
    static std::optional<std::string> castDeviceName();
    static bool isPlaying();
    static bool isReady();

    // `owner` is the player setting the playback up; only it may clear it again.
    static void createSessionWithVideo(const std::shared_ptr<QVVideoObject>& video,
                                       double startTime,
                                       const std::shared_ptr<QVPlayerCastOwner>& owner);
    static void commencePlayback();
    static void play();
    static void pause();
    static std::optional<NSError> seekToTime(double seconds);
    static std::optional<NSError> requestStatus();
    // Clears the playback `owner` set up (nothing when another player's playback is set up):
    // the stored video goes and the receiver's media stops.
    static void clearSession(const std::shared_ptr<QVPlayerCastOwner>& owner);
    // Clears the playback and ends the session, leaving the receiver application running.
    static void stopCasting(const std::shared_ptr<QVPlayerCastOwner>& owner);

    const std::shared_ptr<QVVideoObject>& video() const { return video_; }
    double startTime() const { return startTime_; }
    const std::shared_ptr<PLAdSequence>& currentAdSequence() const { return currentAdSequence_; }

    // QVPlayerCastReceiverEvents
    void receiverSessionDidStart(const std::shared_ptr<CastSession>& session) override;
    void receiverSessionDidResume() override;
    void receiverSessionDidFailToStart(const NSError& error) override;
    void receiverSessionDidEnd(const std::shared_ptr<CastSession>& session,
                               const std::optional<NSError>& error) override;
    void receiverDeviceDidUpdate(const CastDevice& device) override;
    void receiverMediaStatusDidUpdate(const CastMediaStatus& status) override;
    void receiverDidSendMessage(const std::string& text,
                                const std::string& protocolNamespace) override;
    void receiverDeviceListDidChange() override;

  private:
    std::shared_ptr<QVPlayerCastReceiverSide> side_;
    std::shared_ptr<QVVideoObject> video_;
    double startTime_ = 0;
    std::weak_ptr<QVPlayerCastOwner> owner_;
    std::weak_ptr<QVPlayerCastDelegate> castDelegate_;
    std::shared_ptr<PLAdSequence> currentAdSequence_;
    bool contentEnded_ = false;

    // The shared controller's receiver side; null before start().
    static std::shared_ptr<QVPlayerCastReceiverSide> _side();
    // Builds and sends one message: the payload with its "eventType".
    std::optional<NSError> _sendCustomEvent(QVCastCustomEventType type,
                                            const nlohmann::json& payload = nullptr);
    // A receiver message as the log names it.
    struct MessageName {
        std::string type;
        std::size_t size;
    };
    void _receive(const nlohmann::json& message, const MessageName& name);
    void _receiveStatusReply(const nlohmann::json& message,
                             const std::function<void(const std::string&)>& ignore);
    std::optional<double> _receiverPosition(const nlohmann::json& message) const;
    // The first end of what the receiver loaded; repeats wait for its next "player-ready".
    bool _takeEnd();
    void _tellDelegate(const std::function<void(QVPlayerCastDelegate&)>& call);
    nlohmann::json _mediaCustomData();
};
