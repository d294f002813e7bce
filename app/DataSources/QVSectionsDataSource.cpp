/*
 * Serves a collection view of service sections: each section's shows as tiles, or, for a
 * TileHorizontal section, one full-width cell holding the section as a nested belt. Tile sizes
 * come from the screen width and size class, and headers appear only where displaysTitleInSection
 * allows. A tapped tile bounces before its show is reported to the selection delegate with the
 * tile's frame; animatingSelection_ is shared between the tap handler and the animation's
 * completion so only one selection is in flight. Scroll events are forwarded to the
 * pull-to-refresh view while it exists.
 */
#include "app/DataSources/QVSectionsDataSource.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPullToRefresh.h"
#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Sections/QVSectionShowCollectionViewCell.h"
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCell.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UINib.h"
#include "shared/Models/QVSection.h"

namespace {

// What answers for a supplementary view the layout asks for where no header is shown.
constexpr const char* kEmptySupplementaryIdentifier = "QVEmptySupplementaryView";

CGFloat mainScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

void QVSectionsDataSource::setupWithSections(std::vector<std::shared_ptr<QVSection>> sections) {
    sections_ = std::move(sections);
}

void QVSectionsDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVBaseDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVSectionShowCollectionViewCell>(collectionView);
    _registerCellNib<QVSectionTileHorizontalCollectionViewCell>(collectionView);
    collectionView.registerNib(UINib::nibWithNibName(QVReuseIdentifier<QVSectionHeaderView>()),
                               UICollectionElementKindSectionHeader,
                               QVReuseIdentifier<QVSectionHeaderView>());
    // Plain views are registered for both headers and footers under one identifier so
    // viewForSupplementaryElementOfKind always has something to dequeue where no title is shown.
    collectionView.registerClass<UICollectionReusableView>(UICollectionElementKindSectionHeader,
                                                           kEmptySupplementaryIdentifier);
    collectionView.registerClass<UICollectionReusableView>(UICollectionElementKindSectionFooter,
                                                           kEmptySupplementaryIdentifier);
}

std::shared_ptr<UICollectionViewCell> QVSectionsDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    const auto section = sectionForIndex(indexPath.section);
    // A TileHorizontal section fills one cell that embeds its own belt; the cell gets the same
    // selection delegate and this object as its belt delegate.
    if (section && section->presentationStyle == QVSectionPresentationStyle::TileHorizontal) {
        auto cell = std::static_pointer_cast<QVSectionTileHorizontalCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(
                QVReuseIdentifier<QVSectionTileHorizontalCollectionViewCell>(), indexPath));
        cell->setupWithSection(section);
        cell->setSelectionDelegate(selectionDelegate_);
        cell->setBeltDelegate(sharedAs<QVSectionsDataSource>());
        return cell;
    }
    auto cell = std::static_pointer_cast<QVSectionShowCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(
            QVReuseIdentifier<QVSectionShowCollectionViewCell>(), indexPath));
    cell->setupWithShow(showForIndexPath(indexPath));
    return cell;
}

std::optional<CGSize> QVSectionsDataSource::referenceSizeForHeaderInSection(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long section) {
    if (!displaysTitleInSection(section)) {
        // A zero size makes the layout reserve no room for the header.
        return CGSizeZero;
    }
    return CGSizeMake(mainScreenWidth(), kHeaderHeight);
}

std::shared_ptr<UICollectionReusableView> QVSectionsDataSource::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, const NSIndexPath& indexPath) {
    // The titled header view is used only for the header kind and only where a title is shown;
    // footers and untitled headers fall through to the empty view.
    if (kind == UICollectionElementKindSectionHeader && displaysTitleInSection(indexPath.section)) {
        auto header = std::static_pointer_cast<QVSectionHeaderView>(
            collectionView.dequeueReusableSupplementaryViewOfKind(
                kind, QVReuseIdentifier<QVSectionHeaderView>(), indexPath));
        const auto section = sectionForIndex(indexPath.section);
        header->setupWithTitle(titleForSection(indexPath.section),
                               styleForSection(indexPath.section),
                               section ? section->callToAction : nullptr);
        return header;
    }
    // The platform demands a view wherever its layout places one: an empty one, never none.
    return collectionView.dequeueReusableSupplementaryViewOfKind(
        kind, kEmptySupplementaryIdentifier, indexPath);
}

long QVSectionsDataSource::numberOfItemsInSection(UICollectionView& /*collectionView*/,
                                                  long section) {
    const auto found = sectionForIndex(section);
    if (!found) {
        return 0;
    }
    // One item: the whole section lives in the single belt cell, whatever its item count.
    if (found->presentationStyle == QVSectionPresentationStyle::TileHorizontal) {
        return 1;
    }
    return static_cast<long>(found->items.size());
}

long QVSectionsDataSource::numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
    return static_cast<long>(sections_.size());
}

CGSize QVSectionsDataSource::baseTileSize() {
    const CGFloat screenWidth = mainScreenWidth();
    // On a pad the width comes from the fitting helper and the height is 0.725 of it.
    if (isPad()) {
        const CGFloat width = cellWidthFittingNumberOfCells(4, 6, 23);
        return {width, 0.725 * width};
    }
    // On a phone each tile is half of the screen width less a per-size amount: a Regular screen
    // 375 points wide gives (375 − 15) / 2 = 180 wide by about 134 high.
    CGFloat width = 0;
    switch (QVScreenSizeHelper::screenSize()) {
        case QVScreenSize::Small:
            width = (screenWidth - 12) / 2;
            break;
        case QVScreenSize::Regular:
            width = (screenWidth - 15) / 2;
            break;
        case QVScreenSize::Large:
            width = (screenWidth - 20) / 2;
            break;
    }
    return {width, 0.7444444 * width};
}

std::optional<CGSize> QVSectionsDataSource::sizeForItemAtIndexPath(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
    const NSIndexPath& indexPath) {
    const CGSize tile = baseTileSize();
    const auto section = sectionForIndex(indexPath.section);
    const auto style = section ? section->presentationStyle : QVSectionPresentationStyle::Unknown;
    if (style == QVSectionPresentationStyle::TileHorizontal) {
        // The belt cell spans the screen and is 10 points taller than a tile, room for the belt's
        // own tiles.
        return CGSizeMake(mainScreenWidth(), tile.height + 10);
    }
    if (style == QVSectionPresentationStyle::Belt) {
        // A belt with more items than the minimum (phone 2, pad 4) shrinks its tiles to 95%: a
        // phone belt of 3 items at 180 by 134 gets 171 by about 127, while one of 2 keeps full
        // size.
        const bool scrolls =
            static_cast<long>(section->items.size()) > minimumNumberOfItemsForScrollingBelt();
        const CGFloat factor = scrolls ? 0.95 : 1;
        return CGSizeMake(factor * tile.width, factor * tile.height);
    }
    return tile;
}

std::optional<UIEdgeInsets> QVSectionsDataSource::insetForSectionAtIndex(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long section) {
    UIEdgeInsets inset = QVStyleHelper::sectionsCellInset();
    const auto found = sectionForIndex(section);
    // Only the top inset stays for a TileHorizontal section, so the belt cell meets both screen
    // edges and the next section.
    if (found && found->presentationStyle == QVSectionPresentationStyle::TileHorizontal) {
        inset.left = 0;
        inset.bottom = 0;
        inset.right = 0;
    }
    return inset;
}

std::optional<CGFloat> QVSectionsDataSource::minimumLineSpacingForSectionAtIndex(
    UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/, long /*section*/) {
    return QVStyleHelper::sectionsCellLineSpacing();
}

bool QVSectionsDataSource::canReportShowSelection() const {
    const auto delegate = selectionDelegate();
    // The flag blocks a second tap while a bounce runs, so one tap produces one report.
    return delegate && delegate->respondsToDidSelectShow() && !animatingSelection_;
}

void QVSectionsDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                    const NSIndexPath& indexPath) {
    if (!canReportShowSelection()) {
        return;
    }
    animateCellSelection(collectionView, indexPath, showForIndexPath(indexPath));
}

void QVSectionsDataSource::animateCellSelection(UICollectionView& collectionView,
                                                const NSIndexPath& indexPath,
                                                const std::shared_ptr<QVShow>& show) {
    const auto cell = collectionView.cellForItemAtIndexPath(indexPath);
    if (!cell) {
        // Scrolled off meanwhile: nothing to bounce; the show page zooms from where the tile is
        // laid out.
        const auto attributes = collectionView.layoutAttributesForItemAtIndexPath(indexPath);
        _reportSelection(collectionView, indexPath, show,
                         attributes ? attributes->frame() : CGRectZero);
        return;
    }
    // Set before animating and cleared only in the final completion, so taps stay blocked until
    // the cell has shrunk back.
    animatingSelection_ = true;
    // Weak references let the data source or the collection view go away mid-animation; if only
    // the collection view is gone by the end, the flag is still cleared but nothing is reported.
    const std::weak_ptr<QVSectionsDataSource> weakSelf = sharedAs<QVSectionsDataSource>();
    const std::weak_ptr<UICollectionView> weakCollection =
        collectionView.sharedAs<UICollectionView>();
    // Grows the cell to 110% over kBounceDuration, then returns it to identity over the same time,
    // and only then reports, so the frame sent is the unscaled one.
    UIView::animate(
        kBounceDuration, [cell] { cell->setTransform(CGAffineTransformMakeScale(1.1, 1.1)); },
        [weakSelf, weakCollection, cell, indexPath, show](bool) {
            UIView::animate(
                kBounceDuration, [cell] { cell->setTransform(CGAffineTransformIdentity); },
                weakly(weakSelf,
                       [weakCollection, cell, indexPath, show](QVSectionsDataSource& self, bool) {
                           self.animatingSelection_ = false;
                           if (const auto collection = weakCollection.lock()) {
                               self._reportSelection(*collection, indexPath, show, cell->frame());
                           }
                       }));
        });
}

void QVSectionsDataSource::_reportSelection(UICollectionView& collectionView,
                                            const NSIndexPath& /*indexPath*/,
                                            const std::shared_ptr<QVShow>& show,
                                            const CGRect& frame) {
    const auto delegate = selectionDelegate();
    // Checked again because the delegate may have changed or gone during the bounce.
    if (!delegate || !delegate->respondsToDidSelectShow()) {
        return;
    }
    delegate->didSelectShow(
        show, collectionView.convertRectToView(frame, collectionView.backgroundView().get()));
}

std::shared_ptr<QVSection> QVSectionsDataSource::sectionForIndex(long index) {
    // Out-of-range indexes give nullptr, which each caller here treats as an empty or unstyled
    // section.
    if (index < 0 || index >= static_cast<long>(sections_.size())) {
        return nullptr;
    }
    return sections_[static_cast<std::size_t>(index)];
}

std::shared_ptr<QVShow> QVSectionsDataSource::showForIndexPath(const NSIndexPath& indexPath) {
    const auto section = sectionForIndex(indexPath.section);
    // Null for any index outside the section, so a stale index path yields no show.
    if (!section || indexPath.item < 0 ||
        indexPath.item >= static_cast<long>(section->items.size())) {
        return nullptr;
    }
    return section->items[static_cast<std::size_t>(indexPath.item)];
}

bool QVSectionsDataSource::displaysTitleInSection(long /*section*/) {
    return true;
}

std::optional<std::string> QVSectionsDataSource::titleForSection(long section) {
    // No title for an index outside the list.
    if (section < 0 || section >= static_cast<long>(sections_.size())) {
        return std::nullopt;
    }
    return sections_[static_cast<std::size_t>(section)]->title;
}

QVSectionHeaderStyle QVSectionsDataSource::styleForSection(long /*section*/) {
    return QVSectionHeaderStyle::Default;
}

// Belt taps reported to this object are ignored here.
void QVSectionsDataSource::didSelectShowFromBeltAsSection(
    const std::shared_ptr<QVShow>& /*show*/, const std::shared_ptr<QVSection>& /*section*/) {}

long QVSectionsDataSource::minimumNumberOfItemsForScrollingBelt() {
    // The item count a belt must exceed before its tiles shrink.
    return isPad() ? 4 : 2;
}

void QVSectionsDataSource::scrollViewDidScroll(UIScrollView& scrollView) {
    // The pull-to-refresh view is held weakly; once it is gone each of these forwards does
    // nothing.
    if (const auto pull = pullToRefresh_.lock()) {
        pull->scrollViewDidScroll(scrollView);
    }
}

void QVSectionsDataSource::scrollViewWillBeginDragging(UIScrollView& /*scrollView*/) {
    if (const auto pull = pullToRefresh_.lock()) {
        pull->scrollViewWillBeginDragging();
    }
}

void QVSectionsDataSource::scrollViewWillEndDragging(UIScrollView& /*scrollView*/,
                                                     CGPoint /*velocity*/,
                                                     CGPoint& targetContentOffset) {
    if (const auto pull = pullToRefresh_.lock()) {
        pull->scrollViewWillEndDragging(targetContentOffset);
    }
}

void QVSectionsDataSource::scrollViewDidEndDragging(UIScrollView& /*scrollView*/,
                                                    bool /*decelerate*/) {
    if (const auto pull = pullToRefresh_.lock()) {
        pull->scrollViewDidEndDragging();
    }
}

void QVSectionsDataSource::scrollViewDidEndDecelerating(UIScrollView& /*scrollView*/) {
    if (const auto pull = pullToRefresh_.lock()) {
        pull->scrollViewDidEndDecelerating();
    }
}
