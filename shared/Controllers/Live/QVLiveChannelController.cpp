#include "shared/Controllers/Live/QVLiveChannelController.h"

#include <cmath>
#include <limits>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Weakly.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"

std::shared_ptr<QVLiveChannelController> QVLiveChannelController::make(
    std::shared_ptr<QVLiveChannel> channel) {
    std::shared_ptr<QVLiveChannelController> controller(
        new QVLiveChannelController(std::move(channel)));
    controller->liveTimerDidFire();
    return controller;
}

QVLiveChannelController::QVLiveChannelController(std::shared_ptr<QVLiveChannel> channel)
    : liveChannel_(std::move(channel)) {}

void QVLiveChannelController::liveTimerDidFire() {
    const auto active = liveChannel_->activeBroadcast();
    const auto next = liveChannel_->nextBroadcast();
    cancelUpdates();
    NSNotificationCenter::defaultCenter().postNotificationName(QVLiveBroadcastDidChangeNotification,
                                                               active);
    if (active) {
        // A broadcast is still on air at the instant of its end, so the change comes at the first
        // instant after it; a timer at the end itself would find the same broadcast and re-arm
        // for the same moment over and over.
        const double end = active->endDate->timeIntervalSince1970();
        _scheduleTimerForDate(NSDate(std::nextafter(end, std::numeric_limits<double>::infinity())));
    } else if (next) {
        _scheduleTimerForDate(*next->startDate);
    }
}

void QVLiveChannelController::cancelUpdates() {
    liveScheduleTimer_.reset();
}

void QVLiveChannelController::_scheduleTimerForDate(NSDate fireDate) {
    liveScheduleTimer_ = QVTimerToken(NSTimer::timerWithFireDate(
        fireDate, 0, false,
        weakly(weak_from_this(), [](QVLiveChannelController& controller,
                                    NSTimer&) { controller.liveTimerDidFire(); }),
        "live schedule"));
    liveScheduleTimer_->schedule();
}
