/*
 * Styles the extras cell once its nib has loaded, then hands the cell's embedded collection view
 * to an extras data source, which registers itself with that view.
 */
#include "app/Views/Show/QVShowExtrasCollectionViewCell.h"

#include "app/DataSources/QVExtrasDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/UICollectionView.h"

void QVShowExtrasCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    contentView()->setBackgroundColor(QVStyleHelper::blackColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
}

void QVShowExtrasCollectionViewCell::setupWithDataSource(
    const std::shared_ptr<QVExtrasDataSource>& dataSource) {
    dataSource->registerWithCollectionView(*collectionView.lock());
}
