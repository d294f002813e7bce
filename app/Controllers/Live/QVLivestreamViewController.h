#pragma once

#include <memory>
#include <vector>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Helpers/QVLatestLoad.h"
#include "app/Views/QVLoadingView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITableView.h"
#include "shared/Models/QVLiveChannel.h"
#include "shared/Models/QVLiveProgrammeGuide.h"

// The channels on air now, one row each with its logo and the broadcast on now; a tap plays the
// channel's live stream. The list loads when it appears and again whenever a channel's broadcast
// changes.
class QVLivestreamViewController : public QVBaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
  public:
    QVLivestreamViewController() = default;

    void viewDidLoad() override;
    void close();

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The guide through the content cache; the active channels then fill the table.
    Promise<std::shared_ptr<QVLiveProgrammeGuide>> dataPromise();

    const std::vector<std::shared_ptr<QVLiveChannel>>& activeChannels() const {
        return activeChannels_;
    }
    const std::shared_ptr<QVLoadingView>& loadingView() const { return loadingView_; }

    std::weak_ptr<UIView> headerView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIButton> closeButton;
    std::weak_ptr<UIImageView> titleImageView;
    std::weak_ptr<UITableView> livestreamTableView;

  private:
    // The guide's channels that are active and have a broadcast on air now, in its order.
    static std::vector<std::shared_ptr<QVLiveChannel>> _getActiveChannels(
        const QVLiveProgrammeGuide& guide);
    // A new overlay below the header runs dataPromise.
    void _startLoadingWithAnimation();

    std::vector<std::shared_ptr<QVLiveChannel>> activeChannels_;
    std::shared_ptr<QVLoadingView> loadingView_;
    QVLatestLoad latest_;
    NSNotificationCenter::Observation broadcastObservation_;
};
