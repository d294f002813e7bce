/*
 * Styles the finish-watching cell after loading and hands its strip to a data source. On a phone
 * the strip sits flush with the top of the cell; on a pad it drops by kPadTopSpacing.
 */
#include "app/Views/Dashboard/QVFinishWatchingCollectionViewCell.h"

#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"

void QVFinishWatchingCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    contentView()->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    collectionView.lock()->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    const bool phone = isPhone();
    verticalSpacingConstraint.lock()->setConstant(phone ? 0 : kPadTopSpacing);
}

void QVFinishWatchingCollectionViewCell::setupWithDataSource(
    const std::shared_ptr<QVFinishWatchingDataSource>& dataSource) {
    // Registration is left to the data source; the cell keeps no reference to it.
    dataSource->registerWithCollectionView(*collectionView.lock());
}
