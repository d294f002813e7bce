/*
 * Drives the horizontal strip of started videos inside the dashboard's FinishWatching row.
 * setupWithVideos fills the list, and cells are configured with each video's stored history record
 * and a delete callback. That callback, _removeVideo, takes the video out of the list and animates
 * it out of the registered strip. When the list empties, it posts kQVUserHistoryDidBecomeEmpty,
 * immediately or after a delay on older systems. Taps report their position to analytics and go to
 * the selection delegate.
 */
#include "app/DataSources/QVFinishWatchingDataSource.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"
#include "app/Views/QVReuseIdentifier.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIDevice.h"
#include "platform/foundation/Weakly.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVVideoObject.h"

namespace {

// The system's major version is below 9 (the numeric comparison with "9.0").
bool systemIsBeforeNine() {
    const std::string version = UIDevice::currentDevice()->systemVersion();
    std::size_t digits = 0;
    while (digits < version.size() && std::isdigit(static_cast<unsigned char>(version[digits]))) {
        ++digits;
    }
    // For example, "8.4" reads 1 digit, 8 < 9, so the result is true. "10.3" reads 10 and gives
    // false. A version with no leading digit counts as before nine, and three or more digits count
    // as not.
    return digits == 0 || (digits < 3 && std::stoi(version.substr(0, digits)) < 9);
}

}  // namespace

void QVFinishWatchingDataSource::setupWithVideos(
    const std::optional<std::vector<std::shared_ptr<QVVideoObject>>>& videos) {
    // No history gives an empty strip.
    videos_ = videos.value_or(std::vector<std::shared_ptr<QVVideoObject>>{});
}

void QVFinishWatchingDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVBaseDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVHistoryCollectionViewCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Horizontal);
    // Only a weak pointer is kept. It lets a later deletion animate the strip without keeping the
    // view alive.
    collectionView_ = collectionView.sharedAs<UICollectionView>();
}

long QVFinishWatchingDataSource::numberOfItemsInSection(UICollectionView& /*collectionView*/,
                                                        long /*section*/) {
    return static_cast<long>(videos_.size());
}

std::shared_ptr<UICollectionViewCell> QVFinishWatchingDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    auto cell = std::static_pointer_cast<QVHistoryCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(
            QVReuseIdentifier<QVHistoryCollectionViewCell>(), indexPath));
    const auto& video = videos_.at(static_cast<std::size_t>(indexPath.item));
    const auto records = QVContentDataManager::allHistoryRecords();
    // Records are looked up by video id; a video with no id looks up the empty key. A video
    // without a record is shown with a null record.
    const auto record = records.find(video->videoId.value_or(""));
    cell->setupWithShowHistory(
        video, record == records.end() ? nullptr : record->second,
        weakly(sharedAs<QVFinishWatchingDataSource>(),
               [](QVFinishWatchingDataSource& self, const std::shared_ptr<QVVideoObject>& deleted) {
                   self._removeVideo(deleted);
               }));
    return cell;
}

std::optional<CGSize> QVFinishWatchingDataSource::sizeForItemAtIndexPath(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
    const NSIndexPath& /*indexPath*/) {
    const CGFloat width =
        isPad() ? cellWidthFittingNumberOfCells(4, 6, 0) : QVStyleHelper::finishWatchingCellWidth();
    // The height is 0.5625 of the width, so a 320-point cell is 180 high.
    return CGSizeMake(width, 0.5625 * width);
}

std::optional<UIEdgeInsets> QVFinishWatchingDataSource::insetForSectionAtIndex(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long /*section*/) {
    return isPad() ? UIEdgeInsetsMake(0, 24, 0, 24) : UIEdgeInsetsMake(0, 5, 0, 5);
}

void QVFinishWatchingDataSource::didSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                                          const NSIndexPath& indexPath) {
    const auto delegate = selectionDelegate.lock();
    // Without a delegate that handles videos, a tap sends no analytics either.
    if (!delegate || !delegate->respondsToDidSelectVideo()) {
        return;
    }
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::FinishWatchingSelected,
                                  {{"position", std::to_string(indexPath.item + 1)}});
    delegate->didSelectVideo(videos_.at(static_cast<std::size_t>(indexPath.item)));
}

void QVFinishWatchingDataSource::sendMessage() {
    NSNotificationCenter::defaultCenter().postNotificationName(kQVUserHistoryDidBecomeEmpty);
}

void QVFinishWatchingDataSource::_removeVideo(const std::shared_ptr<QVVideoObject>& video) {
    const auto found = std::find(videos_.begin(), videos_.end(), video);
    // The strip was refreshed meanwhile and no longer holds the video: nothing to take out.
    if (found == videos_.end()) {
        return;
    }
    // The index is taken before erase, which invalidates found.
    const long index = found - videos_.begin();
    videos_.erase(found);
    // Rows are deleted only if the strip still uses this data source. Once the list has shrunk,
    // the strip's recount matches the deletion.
    if (const auto strip = collectionView_.lock(); strip && strip->dataSource().get() == this) {
        strip->deleteItemsAtIndexPaths({{0, index}});
    }
    if (!videos_.empty()) {
        return;
    }
    // On older systems the notice is held for kLegacyEmptiedNotificationDelay seconds and sent
    // only if this data source still exists.
    if (systemIsBeforeNine()) {
        RunLoop::main()
            .performAfterDelay(kLegacyEmptiedNotificationDelay,
                               weakly(sharedAs<QVFinishWatchingDataSource>(),
                                      &QVFinishWatchingDataSource::sendMessage),
                               "QVFinishWatchingDataSource.sendMessage")
            .detach();
    } else {
        sendMessage();
    }
}
