/*
 * Builds the casting world for tests: a shared cast context for LUMORA01, a receiver "tv-1"
 * serving the media server's URL, and a recorder hearing discovery, session, media-client and
 * channel callbacks. CastRecorder turns each callback into a string or a stored value. CastStage
 * registers it with discovery before adding the receiver, so that first device-list change is
 * counted. connect, load and send each finish the pending transfers before returning, so the
 * receiver's answers are already recorded. discovery() and sessions() are static and reach
 * whatever context was last set as the shared instance.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/cast/CastContext.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastGenericChannel.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastRemoteMediaClient.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {

// Writes down what the sender hears, with whether a current session exists at that moment.
class CastRecorder : public CastSessionManagerListener,
                     public CastRemoteMediaClientListener,
                     public CastGenericChannelDelegate,
                     public CastDiscoveryManagerListener {
  public:
    // One line per session callback, suffixed by whether a connected session existed at that
    // moment.
    std::vector<std::string> events;
    std::vector<nlohmann::json> messages;
    std::vector<CastMediaStatus> statuses;
    // Set by start failures and by every end; an end without an error clears it.
    std::optional<NSError> lastError;
    int deviceListChanges = 0;

    // Each session callback records through note, so all carry the same suffix.
    void didStartSession(CastSessionManager& m, const Session&) override { note(m, "started"); }
    void didStartCastSession(CastSessionManager& m, const Session&) override {
        note(m, "cast started");
    }
    void didSuspendCastSession(CastSessionManager& m, const Session&,
                               CastConnectionSuspendReason) override {
        note(m, "cast suspended");
    }
    void didResumeSession(CastSessionManager& m, const Session&) override { note(m, "resumed"); }
    void didResumeCastSession(CastSessionManager& m, const Session&) override {
        note(m, "cast resumed");
    }
    void didFailToStartSession(CastSessionManager& m, const Session&,
                               const NSError& error) override {
        lastError = error;
        note(m, "failed");
    }
    void didFailToStartCastSession(CastSessionManager& m, const Session&, const NSError&) override {
        note(m, "cast failed");
    }
    void didEndSession(CastSessionManager& m, const Session&,
                       const std::optional<NSError>& error) override {
        lastError = error;
        note(m, "ended");
    }
    void didEndCastSession(CastSessionManager& m, const Session&,
                           const std::optional<NSError>&) override {
        note(m, "cast ended");
    }
    void didUpdateDevice(CastSessionManager& m, const Session&, const CastDevice& device) override {
        note(m, "device " + device.friendlyName);
    }
    void remoteMediaClientDidUpdateMediaStatus(CastRemoteMediaClient&,
                                               const CastMediaStatus& status) override {
        statuses.push_back(status);
    }
    void castChannelDidReceiveTextMessage(CastGenericChannel&, const std::string& message,
                                          const std::string&) override {
        // Each message must be valid JSON, since nlohmann::json::parse throws otherwise.
        messages.push_back(nlohmann::json::parse(message));
    }
    void didUpdateDeviceList() override { ++deviceListChanges; }

    // The event types of the messages heard, in order.
    std::vector<std::string> eventTypes() const {
        std::vector<std::string> types;
        for (const auto& message : messages) {
            // A message without an eventType gives an empty string, keeping the list aligned with
            // messages.
            types.push_back(message.value("eventType", ""));
        }
        return types;
    }

  private:
    void note(CastSessionManager& manager, const std::string& event) {
        events.push_back(event + (manager.hasConnectedCastSession() ? " (current)" : " (none)"));
    }
};

// The cast context set up for our receiver application, one receiver on the network playing
// the server's media, and a recorder listening to everything the sender hears. A fixture builds
// it once its media server runs.
class CastStage {
  public:
    // Receivers built by makeReceiver run this application; one built with another id refuses
    // sessions.
    static constexpr const char* kApplicationID = "LUMORA01";

    explicit CastStage(const devserver::DevServer& server) : server_(server) {
        // The shared instance must be set before discovery() or sessions() are used, because both
        // dereference it.
        CastContext::setSharedInstanceWithOptions({kApplicationID});
        receiver = makeReceiver("tv-1", "Living Room TV");
        // The listener is added before the receiver so that the receiver's arrival is counted as a
        // list change.
        discovery().addListener(recorder);
        discovery().addReceiver(receiver);
        sessions().addListener(recorder);
    }

    std::shared_ptr<CastReceiver> makeReceiver(const std::string& id, const std::string& name) {
        // The receiver's media URL points at the dev server's port on the loopback address.
        return CastReceiver::make(
            {{id, name},
             kApplicationID,
             *NSURL::URLWithString(fmt::format("https://127.0.0.1:{}/media", server_.port())),
             1});
    }

    static CastDiscoveryManager& discovery() {
        return *CastContext::sharedInstance().discoveryManager();
    }
    static CastSessionManager& sessions() {
        return *CastContext::sharedInstance().sessionManager();
    }

    // Starts a session with the receiver, listens to its media client and adds the custom
    // channel, as the app does.
    std::shared_ptr<CastSession> connect() {
        EXPECT_TRUE(sessions().startSessionWithDevice(receiver->device()));
        // A start answers on a later turn, so the current session is read only after transfers
        // finish.
        finishTransfers();
        const auto session = sessions().currentCastSession();
        // Null when the start failed; callers must check before use.
        if (session) {
            session->remoteMediaClient()->addListener(recorder);
            // With the recorder as delegate, text on the receiver's message namespace lands in
            // recorder->messages.
            channel->delegate = recorder;
            session->addChannel(channel);
        }
        return session;
    }

    // Loads `videoId` on the receiver at `startTime` and lets the load finish.
    void load(const std::string& videoId, double startTime) {
        CastMediaInformation media;
        media.contentID = videoId;
        media.contentType = "application/xml";
        media.metadata = {CastMediaMetadataType::TVShow, "Low Tide", "", "Harbour Lights"};
        media.streamDuration = 2640;
        media.customData = {{"showId", ""},  {"videoId", videoId},  {"startTime", startTime},
                            {"profile", {}}, {"distinctId", "d-1"}, {"sessionStartTime", 1.5e9}};
        // Requires a current session, which is dereferenced without a check.
        sessions().currentCastSession()->remoteMediaClient()->loadMedia(media, true);
        finishTransfers();
    }

    void send(const nlohmann::json& message) {
        // A returned error fails the test.
        ASSERT_FALSE(channel->sendTextMessage(message.dump()));
        finishTransfers();
    }

    std::shared_ptr<CastReceiver> receiver;
    std::shared_ptr<CastRecorder> recorder = std::make_shared<CastRecorder>();
    // One channel per stage on the receiver's message namespace. connect() adds it to the session.
    std::shared_ptr<CastGenericChannel> channel =
        std::make_shared<CastGenericChannel>(CastReceiver::kMessageNamespace);

  private:
    // Held by reference, so the server must outlive the stage.
    const devserver::DevServer& server_;
};

}  // namespace lumora::test
