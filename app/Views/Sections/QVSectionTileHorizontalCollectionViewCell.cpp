/*
 * Drives the horizontal belt inside a section cell. Each set-up builds a fresh data source for the
 * one section and hands it the selection and belt delegates the cell has stored. It then installs
 * that source as both delegate and data source before reloading. The delegate setters store the
 * delegate for later set-ups and also pass it to any current data source, so they work whether
 * called before or after setupWithSection.
 */
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCell.h"

#include "app/DataSources/QVSectionTileHorizontalDataSource.h"
#include "platform/ui/UICollectionView.h"

void QVSectionTileHorizontalCollectionViewCell::setupWithSection(
    const std::shared_ptr<QVSection>& section) {
    const auto belt = showCollectionView.lock();
    // Another section starts at its first show; the same one again (a reload) keeps its place.
    if (!dataSource_ || dataSource_->originalSection() != section) {
        belt->setContentOffset(belt->minimumContentOffset());
    }
    // A new data source is made even for the same section; the old one is only needed above, for
    // the comparison.
    dataSource_ = std::make_shared<QVSectionTileHorizontalDataSource>();
    dataSource_->registerWithCollectionView(*belt);
    dataSource_->setBeltDelegate(beltDelegate_);
    dataSource_->setSelectionDelegate(selectionDelegate_);
    dataSource_->setupWithSections({section});
    // The cell's own shared pointer keeps the source alive however the belt holds it. Installing
    // it after the delegates and section are set means the reload below sees a fully configured
    // source.
    belt->setDelegate(dataSource_);
    belt->setDataSource(dataSource_);
    belt->reloadData();
}

void QVSectionTileHorizontalCollectionViewCell::setSelectionDelegate(
    const std::weak_ptr<QVSectionsSelectionDelegate>& delegate) {
    selectionDelegate_ = delegate;
    if (dataSource_) {
        dataSource_->setSelectionDelegate(delegate);
    }
}

void QVSectionTileHorizontalCollectionViewCell::setBeltDelegate(
    const std::weak_ptr<QVSectionBeltDelegate>& delegate) {
    beltDelegate_ = delegate;
    if (dataSource_) {
        dataSource_->setBeltDelegate(delegate);
    }
}
