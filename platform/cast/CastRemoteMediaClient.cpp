/*
 * Relays media commands from the sender to its session's receiver and media status from the
 * receiver back to listeners. Each command is wrapped as a call on the receiver and queued on the
 * main loop. A status from the receiver is stored and then passed to every listener.
 */
#include "platform/cast/CastRemoteMediaClient.h"

#include "platform/cast/CastReceiver.h"
#include "platform/foundation/RunLoop.h"

template <typename Request>
void CastRemoteMediaClient::_send(Request request) {
    // Only a weak reference rides in the queued call. If the receiver is gone when the turn runs,
    // the request is dropped without notice.
    RunLoop::main().post([receiver = receiver_, request = std::move(request)] {
        if (const auto strong = receiver.lock()) {
            request(*strong);
        }
    });
}

void CastRemoteMediaClient::loadMedia(const CastMediaInformation& information, bool autoplay) {
    _send([information, autoplay](CastReceiver& receiver) {
        receiver.loadMedia(information, autoplay);
    });
}

void CastRemoteMediaClient::play() {
    _send([](CastReceiver& receiver) { receiver.play(); });
}

void CastRemoteMediaClient::pause() {
    _send([](CastReceiver& receiver) { receiver.pause(); });
}

void CastRemoteMediaClient::stop() {
    _send([](CastReceiver& receiver) { receiver.stop(); });
}

void CastRemoteMediaClient::_receiveMediaStatus(const CastMediaStatus& status) {
    // This is stored before any listener is told, so a listener that reads mediaStatus() sees the
    // status it is being given.
    mediaStatus_ = status;
    listeners_.forEach([&](CastRemoteMediaClientListener& listener) {
        listener.remoteMediaClientDidUpdateMediaStatus(*this, status);
    });
}
