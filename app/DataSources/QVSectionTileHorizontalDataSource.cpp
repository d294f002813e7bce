/*
 * Shows one service section as a single horizontal belt and reports a tap twice: as an ordinary
 * show selection after the bounce, and at once to the belt delegate with the section as it was
 * sent.
 */
#include "app/DataSources/QVSectionTileHorizontalDataSource.h"

#include "platform/ui/UICollectionViewFlowLayout.h"
#include "shared/Models/QVSection.h"

void QVSectionTileHorizontalDataSource::setupWithSections(
    std::vector<std::shared_ptr<QVSection>> sections) {
    if (sections.size() != 1 || !sections.front()) {
        return;
    }
    originalSection_ = sections.front();
    // A copy restyled as Belt, so the base sizes its tiles as belt tiles; the untouched original
    // is what the belt delegate receives.
    auto belt = std::make_shared<QVSection>();
    belt->title = originalSection_->title;
    belt->presentationStyle = QVSectionPresentationStyle::Belt;
    belt->items = originalSection_->items;
    QVSectionsDataSource::setupWithSections({belt});
}

void QVSectionTileHorizontalDataSource::registerWithCollectionView(
    UICollectionView& collectionView) {
    QVSectionsDataSource::registerWithCollectionView(collectionView);
    if (auto* flow = dynamic_cast<UICollectionViewFlowLayout*>(
            collectionView.collectionViewLayout().get())) {
        flow->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    }
}

bool QVSectionTileHorizontalDataSource::displaysTitleInSection(long /*section*/) {
    return false;
}

void QVSectionTileHorizontalDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) {
    // Without this guard a tap during the bounce, which the base ignores, would still reach the
    // belt delegate.
    if (isAnimatingSelection()) {
        return;
    }
    QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
    if (const auto delegate = beltDelegate()) {
        delegate->didSelectShowFromBeltAsSection(showForIndexPath(indexPath), originalSection_);
    }
}
