/*
 * Builds the live-now row's cell: a 320 by 72 cell whose content view is filled edge to edge by
 * one live banner, which the cell keeps only a weak reference to.
 */
#include "app/Views/Dashboard/QVLiveCollectionViewCellNib.h"

#include "app/Views/Dashboard/QVLiveCollectionViewCell.h"
#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVLiveCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVLiveCollectionViewCell>(CGRectMake(0, 0, 320, 72));
    cell->accessibilityIdentifier = "liveNowRow";
    auto live = QVBaseView::makeInNib<QVLiveView>(loading, CGRectMake(0, 0, 320, 72));
    QVNibLayout(*cell->contentView(), {{"live", live}}, {}, {"H:|[live]|", "V:|[live]|"});
    cell->liveView = live;
    return {cell};
}
