/*
 * Drives a show's horizontal strip of extra videos. setupForShow stores the show and its videos.
 * The collection callbacks then count, size and fill one cell per video, passing the selection
 * delegate to each cell's more-information callback. A tap goes to QVSelectVideo.
 */
#include "app/DataSources/QVExtrasDataSource.h"

#include "app/DataSources/QVVideoSelection.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Show/QVShowExtraCollectionViewCell.h"
#include "platform/foundation/UIScreen.h"
#include "shared/Models/QVShow.h"

void QVExtrasDataSource::setupForShow(std::shared_ptr<QVShow> extrasShow,
                                      std::vector<std::shared_ptr<QVVideoObject>> extras) {
    show = std::move(extrasShow);
    videos = std::move(extras);
}

void QVExtrasDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVBaseDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVShowExtraCollectionViewCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Horizontal);
    if (auto* flow = dynamic_cast<UICollectionViewFlowLayout*>(
            collectionView.collectionViewLayout().get())) {
        // On a pad the cells touch; on a phone they are two points apart in both directions.
        const CGFloat spacing = isPad() ? 0 : 2;
        flow->setMinimumLineSpacing(spacing);
        flow->setMinimumInteritemSpacing(spacing);
    }
}

long QVExtrasDataSource::numberOfItemsInSection(UICollectionView& /*collectionView*/,
                                                long /*section*/) {
    return static_cast<long>(videos.size());
}

std::shared_ptr<UICollectionViewCell> QVExtrasDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    auto cell = std::static_pointer_cast<QVShowExtraCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(
            QVReuseIdentifier<QVShowExtraCollectionViewCell>(), indexPath));
    // at() throws if the index is past videos, so the videos must not shrink without a reload. A
    // show without a name gives the cell an empty name.
    cell->setupWithVideo(videos.at(static_cast<std::size_t>(indexPath.item)),
                         show && show->name ? *show->name : "",
                         QVMoreInformationCallback(selectionDelegate, true));
    return cell;
}

std::optional<CGSize> QVExtrasDataSource::sizeForItemAtIndexPath(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
    const NSIndexPath& /*indexPath*/) {
    if (isPad()) {
        const CGFloat width = cellWidthFittingNumberOfCells(2.1, 0, 6);
        const bool regular = QVScreenSizeHelper::screenSize() == QVScreenSize::Regular;
        return CGSizeMake(width, width * (regular ? 0.74 : 0.72));
    }
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // For example, a 375-point-wide phone gets 330×288.75 cells, so the next extra peeks in at the
    // edge.
    return CGSizeMake(width * 0.88, width * 0.77);
}

std::optional<UIEdgeInsets> QVExtrasDataSource::insetForSectionAtIndex(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long /*section*/) {
    const CGFloat side = isPad() ? 6 : 5;
    return UIEdgeInsetsMake(0, side, 0, side);
}

void QVExtrasDataSource::didSelectItemAtIndexPath(UICollectionView& /*collectionView*/,
                                                  const NSIndexPath& indexPath) {
    // The tapped video goes with the delegate to QVSelectVideo. What happens with an expired
    // delegate depends on that helper.
    QVSelectVideo(selectionDelegate, videos.at(static_cast<std::size_t>(indexPath.item)));
}
