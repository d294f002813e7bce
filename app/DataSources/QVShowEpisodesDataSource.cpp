/*
 * Serves the pad show page's horizontal strip of episodes with one ad slot among them.
 * setupWithShow stores the loaded page, and every count, position and cell is then read from it
 * and from hasAd(). adItem() places the ad, and episodeForItem() maps each other item back to an
 * episode by stepping over that slot. So the item count, the cells and taps all agree on one
 * layout. Cells are dequeued from the nibs that registerWithCollectionView registers, so it must
 * run before the strip asks for cells.
 */
#include "app/DataSources/QVShowEpisodesDataSource.h"

#include <algorithm>

#include "app/DataSources/QVVideoSelection.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Show/QVAdCell.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"
#include "shared/Models/QVSingleShow.h"

namespace {

// About three cells fill the strip's width, and a sliver of the next shows at the edge.
constexpr CGFloat kCellsInSight = 3.1;
constexpr CGFloat kOuterSpacing = 6;

}  // namespace

void QVShowEpisodesDataSource::setupWithShow(std::shared_ptr<QVSingleShow> page) {
    showPage_ = std::move(page);
    // The page is stored before this, because the item count and the ad's position both read
    // showPage_ together with hasAd().
    invalidateAdRequest();
}

void QVShowEpisodesDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVBaseDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVShowEpisodeCollectionViewCell>(collectionView);
    _registerCellNib<QVAdCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Horizontal);
    // Spacing is zeroed only when the layout is a flow layout. The gaps then come from the section
    // insets and the fitted cell width alone.
    if (auto* flow = dynamic_cast<UICollectionViewFlowLayout*>(
            collectionView.collectionViewLayout().get())) {
        flow->setMinimumLineSpacing(0);
        flow->setMinimumInteritemSpacing(0);
    }
}

long QVShowEpisodesDataSource::_episodeCount() const {
    // There are zero episodes while there is no page or the page has no show.
    return showPage_ && showPage_->show ? static_cast<long>(showPage_->show->episodes.size()) : 0;
}

std::optional<long> QVShowEpisodesDataSource::adItem() const {
    // With an ad, 5 episodes put it at item 2 (after episodes 0 and 1), 1 episode puts it at item
    // 1, and 0 episodes at item 0, so the strip is the ad alone.
    return hasAd() ? std::optional<long>(std::min(_episodeCount(), 2L)) : std::nullopt;
}

std::shared_ptr<QVVideoObject> QVShowEpisodesDataSource::episodeForItem(long item) const {
    const auto ad = adItem();
    // Items past the ad are shifted back by one. With the ad at 2, item 3 shows episode 2, while
    // items 0 and 1 map to themselves.
    const long index = ad && item > *ad ? item - 1 : item;
    // The item must not be the ad and must lie within the episodes, and the page and its show must
    // be set; at() throws otherwise.
    return showPage_->show->episodes.at(static_cast<std::size_t>(index));
}

long QVShowEpisodesDataSource::numberOfItemsInSection(UICollectionView& /*collectionView*/,
                                                      long /*section*/) {
    // The ad slot adds one item on top of the episodes only while hasAd() holds.
    return _episodeCount() + (hasAd() ? 1 : 0);
}

std::shared_ptr<UICollectionViewCell> QVShowEpisodesDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    // Comparing with an empty optional is never true, so without an ad every item is an episode.
    if (indexPath.item == adItem()) {
        return _adCell(collectionView, indexPath, sharedAs<QVShowEpisodesDataSource>(), showPage_);
    }
    auto cell = std::static_pointer_cast<QVShowEpisodeCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(
            QVReuseIdentifier<QVShowEpisodeCollectionViewCell>(), indexPath));
    // A missing show name is shown as the empty string. The last flag is true only for item 1 with
    // an ad, which is the episode just before the slot when there are at least two episodes.
    cell->setupWithShowName(showPage_->show->name.value_or(""), episodeForItem(indexPath.item),
                            QVMoreInformationCallback(selectionDelegate_, false),
                            hasAd() && indexPath.item == 1);
    return cell;
}

std::optional<CGSize> QVShowEpisodesDataSource::sizeForItemAtIndexPath(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
    const NSIndexPath& /*indexPath*/) {
    // Every item, the ad included, has the same size.
    return CGSizeMake(cellWidthFittingNumberOfCells(kCellsInSight, 0, kOuterSpacing),
                      QVStyleHelper::showEpisodeIPadCellHeight());
}

std::optional<UIEdgeInsets> QVShowEpisodesDataSource::insetForSectionAtIndex(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long /*section*/) {
    // The strip is inset 6 points on each side on a pad and 5 elsewhere.
    const CGFloat side = isPad() ? 6 : 5;
    return UIEdgeInsetsMake(0, side, 0, side);
}

void QVShowEpisodesDataSource::didSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                                        const NSIndexPath& indexPath) {
    // Taps on the ad slot are ignored.
    if (indexPath.item != adItem()) {
        QVSelectVideo(selectionDelegate_, episodeForItem(indexPath.item));
    }
}

void QVShowEpisodesDataSource::willDisplayCell(UICollectionView& /*collectionView*/,
                                               UICollectionViewCell& cell,
                                               const NSIndexPath& /*indexPath*/) {
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}
