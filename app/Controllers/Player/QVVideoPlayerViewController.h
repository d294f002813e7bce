#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "shared/Models/QVVideoRequest.h"

class QVPlayerViewController;

inline constexpr const char* kQVPlayerRequestedNewVideoNotification =
    "kQVPlayerRequestedNewVideoNotification";

// The screen a browsing screen presents for one video: it embeds the player at the viewer's
// stored position, swaps it for the video up next asks for, and calls the closed block when a
// player closes.
class QVVideoPlayerViewController : public QVBaseViewController {
  public:
    using ClosedBlock = std::function<void(const std::shared_ptr<QVVideoObject>&)>;

    QVVideoPlayerViewController(std::shared_ptr<QVVideoObject> video, ClosedBlock closedBlock);

    void viewDidLoad() override;
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool prefersStatusBarHidden() const override;
    UIStatusBarAnimation preferredStatusBarUpdateAnimation() const override;

    void playerDidExit();

    const std::shared_ptr<QVVideoRequest>& request() const { return request_; }
    const std::shared_ptr<QVPlayerViewController>& playerController() const {
        return playerController_;
    }

    // Where the viewer stopped: the cached watch record's position, if there is one.
    static std::optional<double> resumePositionForVideo(const QVVideoObject& video);

  private:
    std::shared_ptr<QVVideoRequest> request_;
    ClosedBlock playerClosedBlock_;
    std::shared_ptr<QVPlayerViewController> playerController_;
    // When the current player was embedded (seconds since 1970).
    double startupTime_ = 0;
    std::vector<NSNotificationCenter::Observation> observations_;
    NSNotificationCenter::Observation readyObservation_;

    void _setUpForRequest();
    void _reportPlay(std::optional<double> resumeTime);
    void _playerBecameReady();
    void _requestedNewVideo(const NSNotification& notification);
};
