/*
 * Keeps one QVLiveChannelController per channel of the live programme guide and answers which
 * promoted broadcast is on air now. reload asks the guide source for a guide; when a non-null
 * guide arrives, _showGuide cancels the old channel controllers before building new ones, so old
 * timers stop posting. Each new controller posts its channel's on-air broadcast as it is made, so
 * a reload posts once per channel.
 */
#include "shared/Controllers/Live/QVLiveBroadcastController.h"

#include "shared/DataManagers/QVContentDataManager.h"

QVLiveBroadcastController::QVLiveBroadcastController()
    : QVLiveBroadcastController(
          [] { return QVContentDataManager::getLiveProgrammeGuideByRefreshingData(false); }) {}

QVLiveBroadcastController::QVLiveBroadcastController(GuideSource guideSource)
    : guideSource_(std::move(guideSource)) {}

QVLiveBroadcastController::~QVLiveBroadcastController() {
    _cancelChannelControllers();
}

void QVLiveBroadcastController::reload() {
    // Capturing shared_from_this keeps the controller alive until the guide arrives, so the
    // controller must already be owned by a shared_ptr when reload is called.
    guideSource_().then(
        [self = shared_from_this()](const std::shared_ptr<QVLiveProgrammeGuide>& guide) {
            if (guide) {
                self->_showGuide(guide);
            }
        });
}

std::shared_ptr<QVLiveBroadcast> QVLiveBroadcastController::activePromotedBroadcast() const {
    if (!programmeGuide_) {
        return nullptr;
    }
    // Channels are searched in guide order, so the first channel with a promoted on-air broadcast
    // wins over any later one.
    for (const auto& channel : programmeGuide_->channels) {
        auto broadcast = channel->activeBroadcast();
        if (broadcast && broadcast->isPromoted) {
            return broadcast;
        }
    }
    return nullptr;
}

void QVLiveBroadcastController::_cancelChannelControllers() {
    for (const auto& controller : liveChannelControllers_) {
        controller->cancelUpdates();
    }
    liveChannelControllers_.clear();
}

void QVLiveBroadcastController::_showGuide(std::shared_ptr<QVLiveProgrammeGuide> guide) {
    // The old controllers are cancelled first; without this, their timers could keep posting for a
    // guide that has been replaced.
    _cancelChannelControllers();
    programmeGuide_ = std::move(guide);
    for (const auto& channel : programmeGuide_->channels) {
        liveChannelControllers_.push_back(QVLiveChannelController::make(channel));
    }
}
