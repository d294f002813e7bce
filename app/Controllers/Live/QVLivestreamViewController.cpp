/*
 * Runs the live channel list. viewDidLoad colours the header, divider and table black, makes the
 * controller the table's delegate and data source, and registers the cell nib. It then starts a
 * load, and loads again whenever a live-broadcast change is posted. Each load puts a fresh overlay
 * under the header that runs dataPromise, which fetches the programme guide, keeps the channels on
 * air and reloads the table. The table reads only activeChannels_, and a tap opens the player for
 * that channel's current broadcast when it has an HLS address.
 */
#include "app/Controllers/Live/QVLivestreamViewController.h"

#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLivestreamTableViewCell.h"
#include "app/Views/QVReuseIdentifier.h"
#include "platform/foundation/UIDevice.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UINib.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"
#include "shared/DataManagers/QVContentDataManager.h"

namespace {

// Every row has this fixed height, whatever the cell holds.
constexpr CGFloat kRowHeight = 107;

}  // namespace

void QVLivestreamViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const auto table = livestreamTableView.lock();
    // A missing outlet is skipped, so a partly built view still loads.
    for (const auto& view :
         {dividerView.lock(), std::shared_ptr<UIView>(table), headerView.lock()}) {
        if (view) {
            view->setBackgroundColor(QVStyleHelper::blackColor());
        }
    }
    if (table) {
        table->separatorColor = QVStyleHelper::dividerColor();
        // An empty footer keeps the table from drawing separators under the last row.
        table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
        const auto self = sharedAs<QVLivestreamViewController>();
        table->setDelegate(self);
        table->setDataSource(self);
        const std::string identifier = QVReuseIdentifier<QVLivestreamTableViewCell>();
        // Cells come from the nib named after the reuse identifier, the same identifier that
        // cellForRowAtIndexPath dequeues with.
        table->registerNib(UINib::nibWithNibName(identifier), identifier);
    }
    // Stored in a member so the observation lasts as long as the screen does.
    broadcastObservation_ = NSNotificationCenter::defaultCenter().observe(
        QVLiveBroadcastDidChangeNotification, nullptr,
        weakly(sharedAs<QVLivestreamViewController>(),
               [](QVLivestreamViewController& self, const NSNotification&) {
                   self._startLoadingWithAnimation();
               }));
    // The first load runs straight away rather than waiting for a notification.
    _startLoadingWithAnimation();
}

void QVLivestreamViewController::_startLoadingWithAnimation() {
    // Each broadcast change loads again: the new overlay replaces the last one.
    if (loadingView_) {
        loadingView_->removeFromSuperview();
    }
    const auto header = headerView.lock();
    // Placed before the first layout, the header would read as empty and the overlay cover it,
    // close button and all.
    view()->layoutIfNeeded();
    // The overlay starts at the header's bottom edge, or at the top of the view if the header is
    // gone.
    const CGFloat top = header ? CGRectGetMaxY(header->frame()) : 0;
    loadingView_ = QVLoadingView::initWithSuperview(
        *view(), top, true, true,
        weaklyOr(
            sharedAs<QVLivestreamViewController>(), [] { return Promise<void>::fulfilled(); },
            [](QVLivestreamViewController& screen) {
                // The overlay only needs to know when loading completes, so the guide is dropped
                // from the result.
                return screen.dataPromise().then(
                    [](const std::shared_ptr<QVLiveProgrammeGuide>&) {});
            }));
    loadingView_->startLoadingWithLoadAnimation(true, false);
}

Promise<std::shared_ptr<QVLiveProgrammeGuide>> QVLivestreamViewController::dataPromise() {
    // latest_ is started for every load and chooses, for its result, between updating the screen
    // and the guideOnly pass-through.
    latest_.start();
    const auto guideOnly = [](const std::shared_ptr<QVLiveProgrammeGuide>& guide) { return guide; };
    // Passing false reads the guide without forcing a refresh.
    return QVContentDataManager::getLiveProgrammeGuideByRefreshingData(false).then(
        latest_.continuationOr(
            guideOnly, weaklyOr(sharedAs<QVLivestreamViewController>(), guideOnly,
                                [](QVLivestreamViewController& screen,
                                   const std::shared_ptr<QVLiveProgrammeGuide>& guide) {
                                    // A null guide empties the list rather than keeping old rows.
                                    screen.activeChannels_ =
                                        guide ? _getActiveChannels(*guide)
                                              : std::vector<std::shared_ptr<QVLiveChannel>>{};
                                    if (const auto table = screen.livestreamTableView.lock()) {
                                        table->reloadData();
                                    }
                                    return guide;
                                })));
}

// Null channels, inactive channels and channels with nothing on air are dropped. For example, of
// three channels where one is inactive and one has no current broadcast, one row remains.
std::vector<std::shared_ptr<QVLiveChannel>> QVLivestreamViewController::_getActiveChannels(
    const QVLiveProgrammeGuide& guide) {
    std::vector<std::shared_ptr<QVLiveChannel>> active;
    for (const auto& channel : guide.channels) {
        if (channel && channel->isActive && channel->activeBroadcast()) {
            active.push_back(channel);
        }
    }
    return active;
}

long QVLivestreamViewController::numberOfRowsInSection(UITableView& /*tableView*/,
                                                       long /*section*/) {
    // There is a single section, and its row count is the filtered channel count.
    return long(activeChannels_.size());
}

std::shared_ptr<UITableViewCell> QVLivestreamViewController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
    auto cell = std::static_pointer_cast<QVLivestreamTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(QVReuseIdentifier<QVLivestreamTableViewCell>(),
                                                    indexPath));
    // at throws for a row past the list, so cells may only be asked for rows counted since the
    // last reload.
    cell->setupWithLiveChannel(activeChannels_.at(std::size_t(indexPath.row())));
    return cell;
}

std::optional<CGFloat> QVLivestreamViewController::heightForRowAtIndexPath(
    UITableView& /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return kRowHeight;
}

void QVLivestreamViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                         const NSIndexPath& indexPath) {
    // Deselected at once so the row does not stay highlighted behind the player.
    tableView.deselectRowAtIndexPath(indexPath, false);
    // A tap on a row past the list, for example after the list shrank on reload, does nothing.
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= activeChannels_.size()) {
        return;
    }
    // What is on air at the moment of the tap, not when the list loaded.
    const auto broadcast = activeChannels_[std::size_t(indexPath.row())]->activeBroadcast();
    // A channel with no current broadcast, no live rendition or no HLS address ignores the tap, so
    // the player is only built with a playable address.
    if (!broadcast || !broadcast->liveStreamRendition || !broadcast->liveStreamRendition->hlsUrl) {
        return;
    }
    presentViewController(std::make_shared<QVLiveStreamPlayerViewController>(broadcast), true);
}

void QVLivestreamViewController::close() {
    // The close button's action; QVSheetOrStack decides how the screen leaves.
    QVSheetOrStack::close(*this);
}
