#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/playerlibrary/PLAdSequence.h"

enum class QVCastStatusUpdateKind : unsigned {
    Ad = 0,
    Progress = 1,
    Complete = 2,
};

// The receiver's answer to a status request: where its player is now.
struct QVPlayerCastStatusUpdate {
    QVCastStatusUpdateKind kind = QVCastStatusUpdateKind::Progress;
    // Seconds; a progress reply always has one.
    std::optional<double> currentTime;
    // An ad reply: the placeholder pod, its advert playing (when the index was in the pod) and
    // the advert's click-through.
    std::shared_ptr<PLAdSequence> adSequence;
    std::shared_ptr<PLAd> ad;
    std::string clickthroughUrl;
};
