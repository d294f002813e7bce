/*
 * Gives the base data source empty answers, white scroll indicators, a cell-width helper, and the
 * step that hands a collection view to a subclass.
 */
#include "app/DataSources/QVBaseDataSource.h"

#include "platform/foundation/UIScreen.h"

void QVBaseDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    collectionView.indicatorStyle = UIScrollViewIndicatorStyle::White;
}

long QVBaseDataSource::numberOfItemsInSection(UICollectionView& /*collectionView*/,
                                              long /*section*/) {
    return 0;
}

std::shared_ptr<UICollectionViewCell> QVBaseDataSource::cellForItemAtIndexPath(
    UICollectionView& /*collectionView*/, const NSIndexPath& /*indexPath*/) {
    return nullptr;
}

CGFloat QVBaseDataSource::cellWidthFittingNumberOfCells(CGFloat count, CGFloat spacing,
                                                        CGFloat outerSpacing) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // For example, a 375-point screen with three cells, spacing 2 and outer spacing 10 gives (375
    // − 20 − 4) / 3 = 117. `count` must not be 0.
    return (width - 2 * outerSpacing - (count - 1) * spacing) / count;
}

void QVBaseDataSource::_driveCollectionView(UICollectionView& collectionView,
                                            UICollectionViewScrollDirection direction) {
    // A layout other than a flow layout keeps its own settings, but the view still gets its data
    // source and delegate.
    if (auto* flow = dynamic_cast<UICollectionViewFlowLayout*>(
            collectionView.collectionViewLayout().get())) {
        flow->setMinimumLineSpacing(2);
        flow->setMinimumInteritemSpacing(2);
        flow->setScrollDirection(direction);
    }
    const auto self = sharedAs<QVBaseDataSource>();
    collectionView.setDataSource(self);
    collectionView.setDelegate(self);
}
