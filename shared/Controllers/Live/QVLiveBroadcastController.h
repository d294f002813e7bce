#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"
#include "shared/Controllers/Live/QVLiveChannelController.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "shared/Models/QVLiveProgrammeGuide.h"

// Posted on the default centre each time a channel's on-air broadcast changes, and once per
// channel on every reload; its object is the QVLiveBroadcast now on air, or none when nothing is.
inline constexpr NSNotificationName QVLiveBroadcastDidChangeNotification =
    "QVLiveBroadcastDidChangeNotification";

// Tracks the on-air broadcast of every channel of the live programme guide, one channel
// controller per channel. Lives in a shared_ptr: a reload keeps it alive until the guide arrives.
class QVLiveBroadcastController : public std::enable_shared_from_this<QVLiveBroadcastController> {
  public:
    using GuideSource = std::function<Promise<std::shared_ptr<QVLiveProgrammeGuide>>()>;

    // Loads the guide from the content data manager, a live cached copy first.
    QVLiveBroadcastController();
    explicit QVLiveBroadcastController(GuideSource guideSource);
    // Stops every channel's timer.
    ~QVLiveBroadcastController();
    QVLiveBroadcastController(const QVLiveBroadcastController&) = delete;
    QVLiveBroadcastController& operator=(const QVLiveBroadcastController&) = delete;

    // Loads the guide and, once it arrives, replaces the channel controllers with one per channel
    // in guide order. A guide that cannot be loaded changes nothing.
    void reload();
    // The promoted broadcast on air on the first channel, in guide order, that has one.
    std::shared_ptr<QVLiveBroadcast> activePromotedBroadcast() const;

    const std::vector<std::shared_ptr<QVLiveChannelController>>& liveChannelControllers() const {
        return liveChannelControllers_;
    }
    // The guide last loaded, or nullptr.
    const std::shared_ptr<QVLiveProgrammeGuide>& programmeGuide() const { return programmeGuide_; }

  private:
    void _cancelChannelControllers();
    void _showGuide(std::shared_ptr<QVLiveProgrammeGuide> guide);

    GuideSource guideSource_;
    std::vector<std::shared_ptr<QVLiveChannelController>> liveChannelControllers_;
    std::shared_ptr<QVLiveProgrammeGuide> programmeGuide_;
};
