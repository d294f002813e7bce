/*
 * Implements QVPlayerCastReceiverSide in memory so tests can drive the cast controller. Calls from
 * the controller are logged in public vectors and update private session, channel,
 * status-following and player-state flags. Most of these calls do nothing while no session is
 * open. The test plays the receiver through start, end, resume, failToStart, send and
 * reportStatus. Each of these reaches the controller through the events object that listen
 * registered, but only while that object still exists.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerCastReceiverSide.h"
#include "platform/cast/CastError.h"

namespace lumora::test {

// The receiver's side without a cast library or a receiver: what the cast controller asks is
// written down, and the test plays the receiver, telling what it does when it says so.
class CastReceiverStandIn : public QVPlayerCastReceiverSide {
  public:
    // What reached the receiver, in order: "stop", "load", "play", "pause", "end".
    std::vector<std::string> requests;
    // Media from each loadMedia made during a session, in call order.
    std::vector<CastMediaInformation> loads;
    // The messages sent on the custom channel, as read.
    std::vector<nlohmann::json> messagesIn;
    // How often a channel was opened, and on which namespace last.
    int channelsOpened = 0;
    std::string channelNamespace;
    // deviceCount returns this as is, whether or not a session exists.
    long devices = 1;

    // QVPlayerCastReceiverSide
    void listen(std::weak_ptr<QVPlayerCastReceiverEvents> events) override {
        // Held weakly, so the receiver never keeps the controller's events object alive.
        events_ = std::move(events);
    }
    bool hasSession() const override { return session_; }
    long deviceCount() const override { return devices; }
    std::optional<std::string> deviceName() const override {
        // No device name is reported outside a session, even after start() has set one.
        return session_ ? std::optional(device_) : std::nullopt;
    }
    std::optional<CastMediaPlayerState> playerState() const override {
        return session_ ? state_ : std::nullopt;
    }
    // Following starts only if a session is open; otherwise the flag stays false.
    void followMediaStatus() override { following_ = session_; }
    void stopFollowingMediaStatus() override { following_ = false; }
    void loadMedia(const CastMediaInformation& media) override {
        if (session_) {
            // One load is logged as "stop" then "load", matching what the tests expect. It sets
            // the player state to Playing.
            requests.insert(requests.end(), {"stop", "load"});
            loads.push_back(media);
            state_ = CastMediaPlayerState::Playing;
        }
    }
    void play() override { _request("play", CastMediaPlayerState::Playing); }
    void pause() override { _request("pause", CastMediaPlayerState::Paused); }
    void stopMedia() override { _request("stop", CastMediaPlayerState::Idle); }
    void endSession() override {
        if (session_) {
            requests.push_back("end");
            // After "end" is logged, the controller is told the session ended with no error.
            end(std::nullopt);
        }
    }
    void openChannel(const std::string& protocolNamespace) override {
        // A channel opens only within a session. Opening without one marks any open channel as
        // closed.
        channelOpen_ = session_;
        if (session_) {
            ++channelsOpened;
            channelNamespace = protocolNamespace;
        }
    }
    void closeChannel() override { channelOpen_ = false; }
    bool hasChannel() const override { return channelOpen_; }
    std::optional<NSError> sendMessage(const std::string& text) override {
        if (!channelOpen_) {
            // Without an open channel, sending fails with a channel-not-connected error. With one,
            // the text must be valid JSON, because parse throws otherwise.
            return CastErrorMake(CastErrorCodeChannelNotConnected, "no cast session");
        }
        messagesIn.push_back(nlohmann::json::parse(text));
        return std::nullopt;
    }

    // The receiver's doings.
    void start(const std::string& device = "Living Room TV") {
        session_ = true;
        device_ = device;
        // A new session starts with no player state until a load or reportStatus sets one.
        state_.reset();
        _tell([](auto& events) { events.receiverSessionDidStart(nullptr); });
    }
    void failToStart() {
        _tell([](auto& events) {
            events.receiverSessionDidFailToStart(
                CastErrorMake(CastErrorCodeNetworkError, "no route"));
        });
    }
    void end(const std::optional<NSError>& error) {
        // The session is cleared before the controller is told, so its handler already sees no
        // session. The channel and following flags are left as they are.
        session_ = false;
        _tell([&error](auto& events) { events.receiverSessionDidEnd(nullptr, error); });
    }
    void resume() {
        _tell([](auto& events) { events.receiverSessionDidResume(); });
    }
    // A message on the channel, which only an open one hears.
    void sendRaw(const std::string& text,
                 const std::string& protocolNamespace = QVPlayerCastController::kMessageNamespace) {
        // A message sent while no channel is open is dropped without notice.
        if (channelOpen_) {
            _tell([&](auto& events) { events.receiverDidSendMessage(text, protocolNamespace); });
        }
    }
    void send(const nlohmann::json& message) { sendRaw(message.dump()); }
    void reportStatus(CastMediaPlayerState state) {
        // The state is stored even when no one is following, so playerState() reflects it. The
        // controller is only told while following is on.
        state_ = state;
        if (following_) {
            CastMediaStatus status;
            status.playerState = state;
            _tell([&status](auto& events) { events.receiverMediaStatusDidUpdate(status); });
        }
    }

  private:
    std::weak_ptr<QVPlayerCastReceiverEvents> events_;
    bool session_ = false;
    bool channelOpen_ = false;
    bool following_ = false;
    std::string device_;
    std::optional<CastMediaPlayerState> state_;

    void _request(const std::string& name, CastMediaPlayerState state) {
        if (session_) {
            requests.push_back(name);
            state_ = state;
        }
    }
    template <typename Call>
    void _tell(const Call& call) {
        // Once the events owner is gone, lock() yields null and the call is skipped.
        if (const auto events = events_.lock()) {
            call(*events);
        }
    }
};

}  // namespace lumora::test
