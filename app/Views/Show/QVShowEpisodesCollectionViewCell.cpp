/*
 * Hosts the pad episodes strip: setupWithDataSource registers the data source with the strip, then
 * reloads it.
 */
#include "app/Views/Show/QVShowEpisodesCollectionViewCell.h"

#include "app/DataSources/QVShowEpisodesDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/UICollectionView.h"

void QVShowEpisodesCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    contentView()->setBackgroundColor(QVStyleHelper::blackColor());
    collectionView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    setBackgroundColor(QVStyleHelper::blackColor());
}

void QVShowEpisodesCollectionViewCell::setupWithDataSource(
    const std::shared_ptr<QVShowEpisodesDataSource>& dataSource) {
    const auto strip = collectionView.lock();
    // Registration comes first so that the reload already sees what was registered.
    dataSource->registerWithCollectionView(*strip);
    strip->reloadData();
}

void QVShowEpisodesCollectionViewCell::didFailToReceiveAdWithError(AdBannerView& /*bannerView*/,
                                                                   const NSError& /*error*/) {
    // Any ad failure, whatever the banner or error, reloads the whole strip.
    collectionView.lock()->reloadData();
}
