/*
 * Shows a collection as cells and supplementary views placed by a UICollectionViewLayout, on top
 * of UIListScrollView, which calls back into the overrides here. The layout supplies attributes
 * and the content size, and the data source supplies counts and views. Views are recycled through
 * two reuse queues: cells are keyed by identifier, supplementary views by a kind-and-identifier
 * key. _prepareGeometry readies the layout before views are placed, and _place copies size,
 * centre, transform, alpha and hidden onto each view. Delegate calls go with display, end of
 * display and tap selection.
 */
#include "platform/ui/UICollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/ui/UINib.h"

namespace {

// The view shown for a list element, as the reusable view it is.
UICollectionReusableView& reusable(UIView& view) {
    // Unchecked cast: every view shown for an element must be a UICollectionReusableView.
    return static_cast<UICollectionReusableView&>(view);
}

}  // namespace

UICollectionView::UICollectionView(const CGRect& frame,
                                   std::shared_ptr<UICollectionViewLayout> layout)
    : UIListScrollView(frame) {
    // A null layout is replaced with a default layout.
    setCollectionViewLayout(std::move(layout));
}

UICollectionView::~UICollectionView() {
    // Clears the layout's back-pointer so a layout that outlives this view does not point at it.
    if (layout_) {
        layout_->_setCollectionView(nullptr);
    }
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (layout_) {
        layout_->_setCollectionView(nullptr);
    }
    // The old layout has already been detached. The new one is attached and then invalidated, so
    // it prepares afresh for this view.
    layout_ = layout ? std::move(layout) : std::make_shared<UICollectionViewLayout>();
    layout_->_setCollectionView(this);
    layout_->invalidateLayout();
}

void UICollectionView::setDataSource(
    const std::shared_ptr<UICollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Setting a data source reloads at once.
    _reloadData();
}

std::shared_ptr<UICollectionViewDelegate> UICollectionView::delegate() const {
    // A scroll delegate of another type reads as null here.
    return std::dynamic_pointer_cast<UICollectionViewDelegate>(UIScrollView::delegate());
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate) {
    UIScrollView::setDelegate(delegate);
    // Sizes may come from the delegate.
    layout_->invalidateLayout();
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

std::string UICollectionView::_supplementaryKey(const std::string& kind,
                                                const std::string& identifier) {
    // Example: kind "header" and identifier "h" give "header\nh". Cells use the identifier alone,
    // in their own queue.
    return kind + "\n" + identifier;
}

void UICollectionView::registerNib(const std::shared_ptr<UINib>& nib,
                                   const std::string& identifier) {
    cells_.registerNib(identifier, nib);
}

void UICollectionView::registerNib(const std::shared_ptr<UINib>& nib, const std::string& kind,
                                   const std::string& identifier) {
    supplementaries_.registerNib(_supplementaryKey(kind, identifier), nib);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    auto cell = cells_.dequeueAs<UICollectionViewCell>(
        identifier, "a cell with identifier \"" + identifier + "\"", identifier);
    // Set-ups see the item's size.
    if (const auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath)) {
        _place(*cell, *attributes);
    }
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const NSIndexPath& indexPath) {
    // The queue is keyed by kind and identifier, while the view keeps only the identifier.
    // _didEndDisplaying joins it with the kind again to re-enqueue.
    auto view = supplementaries_.dequeueAs<UICollectionReusableView>(
        _supplementaryKey(kind, identifier),
        "a view of kind " + kind + " with identifier \"" + identifier + "\"", identifier);
    // Placed before it is returned, so the caller's set-up sees the view's frame.
    if (const auto attributes =
            layout_->layoutAttributesForSupplementaryViewOfKind(kind, indexPath)) {
        _place(*view, *attributes);
    }
    return view;
}

std::optional<long> UICollectionView::_askSectionCount() {
    const auto source = dataSource();
    // With no data source there is no count.
    return source ? std::optional(source->numberOfSectionsInCollectionView(*this)) : std::nullopt;
}

long UICollectionView::_askItemCount(long section) {
    // Assumes a data source is set.
    return dataSource()->numberOfItemsInSection(*this, section);
}

long UICollectionView::numberOfSections() {
    return _numberOfSections();
}

long UICollectionView::numberOfItemsInSection(long section) {
    return _numberOfItemsInSection(section);
}

void UICollectionView::reloadData() {
    _reloadData();
}

void UICollectionView::layoutSubviews() {
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
    }
    UIListScrollView::layoutSubviews();
}

void UICollectionView::_prepareGeometry() {
    // Invalidates only when the bounds changed and the layout asks for it. The bounds are recorded
    // either way, so the next check compares against the latest ones.
    if (bounds() != preparedBounds_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) {
        layout_->invalidateLayout();
    }
    preparedBounds_ = bounds();
    // Prepared before the content size is read, since that size comes from the prepared layout.
    layout_->_prepareIfNeeded();
    setContentSize(layout_->collectionViewContentSize());
}

std::optional<UIListElement> UICollectionView::_elementOf(
    const UICollectionViewLayoutAttributes& attributes) {
    // Cells get an empty kind. Attributes that are neither a cell nor carry a kind are left out,
    // so no view is made for them.
    if (attributes.representedElementCategory() == UICollectionElementCategory::Cell) {
        return UIListElement{"", attributes.indexPath};
    }
    if (attributes.representedElementKind()) {
        return UIListElement{*attributes.representedElementKind(), attributes.indexPath};
    }
    return std::nullopt;
}

std::vector<UIListElement> UICollectionView::_elementsInRect(const CGRect& rect) {
    std::vector<UIListElement> elements;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(rect)) {
        if (const auto element = _elementOf(*attributes)) {
            elements.push_back(*element);
        }
    }
    return elements;
}

std::vector<std::pair<UIListElement, UIListScrollView::_Placer>>
UICollectionView::_placementsNow() {
    std::vector<std::pair<UIListElement, _Placer>> placements;
    // An unprepared layout gives no placements, rather than being prepared here.
    if (!layout_->_isPrepared()) {
        return placements;
    }
    const CGRect content{CGPointZero, layout_->collectionViewContentSize()};
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(content)) {
        if (const auto element = _elementOf(*attributes)) {
            // Each placer keeps its own copy of the attributes, so later layout changes don't
            // alter what it applies.
            placements.emplace_back(
                *element, [this, kept = attributes->copy()](UIView& view) { _place(view, *kept); });
        }
    }
    return placements;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionView::_attributesOf(
    const UIListElement& element) {
    return element.isCell() ? layout_->layoutAttributesForItemAtIndexPath(element.indexPath)
                            : layout_->layoutAttributesForSupplementaryViewOfKind(
                                  element.kind, element.indexPath);
}

void UICollectionView::_place(UIView& view, const UICollectionViewLayoutAttributes& attributes) {
    // The bounds origin is kept and only the size changes. The centre is set instead of the frame,
    // so a transform acts around the centre.
    view.setBounds({view.bounds().origin, attributes.size});
    view.setCenter(attributes.center);
    // Affine transforms go through the view; others are set on its layer.
    if (CATransform3DIsAffine(attributes.transform3D)) {
        view.setTransform(CATransform3DGetAffineTransform(attributes.transform3D));
    } else {
        view.layer()->transform = attributes.transform3D;
    }
    view.setAlpha(attributes.alpha);
    view.setHidden(attributes.hidden);
    // Called last, so the view's own handling sees the geometry already applied.
    reusable(view).applyLayoutAttributes(attributes);
}

std::shared_ptr<UIView> UICollectionView::_makeView(const UIListElement& element) {
    const auto source = dataSource();
    std::shared_ptr<UIView> view;
    if (source && element.isCell()) {
        view = source->cellForItemAtIndexPath(*this, element.indexPath);
    } else if (source) {
        view = source->viewForSupplementaryElementOfKind(*this, element.kind, element.indexPath);
    }
    // A missing data source, or a null view from it, is logged and thrown as a logic_error.
    if (!view) {
        const std::string message =
            "the data source gave no " +
            (element.isCell() ? std::string("cell") : "view of kind " + element.kind) + " for " +
            element.indexPath.description();
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
    return view;
}

void UICollectionView::_placeView(const UIListElement& element, UIView& view, bool appearing) {
    // An appearing element starts from the layout's initial attributes when it gives them, and
    // otherwise from its final ones.
    if (appearing) {
        if (const auto initial =
                layout_->initialLayoutAttributesForAppearingItemAtIndexPath(element.indexPath)) {
            _place(view, *initial);
            return;
        }
    }
    if (const auto attributes = _attributesOf(element)) {
        _place(view, *attributes);
    }
}

void UICollectionView::_setViewSelected(UIView& view, bool selected, bool /*animated*/) {
    // Assumes the view is a cell.
    static_cast<UICollectionViewCell&>(view).setSelected(selected);
}

void UICollectionView::_willDisplay(const UIListElement& element, UIView& view) {
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    if (element.isCell()) {
        delegate->willDisplayCell(*this, static_cast<UICollectionViewCell&>(view),
                                  element.indexPath);
    } else {
        delegate->willDisplaySupplementaryView(*this, reusable(view), element.kind,
                                               element.indexPath);
    }
}

void UICollectionView::_didEndDisplaying(const UIListElement& element,
                                         const std::shared_ptr<UIView>& view) {
    if (const auto delegate = this->delegate()) {
        if (element.isCell()) {
            delegate->didEndDisplayingCell(*this, static_cast<UICollectionViewCell&>(*view),
                                           element.indexPath);
        } else {
            delegate->didEndDisplayingSupplementaryView(*this, reusable(*view), element.kind,
                                                        element.indexPath);
        }
    }
    // Cells re-enter the queue under their identifier, supplementary views under the same combined
    // key used to register and dequeue them.
    const std::string& identifier = reusable(*view).reuseIdentifier();
    if (element.isCell()) {
        cells_.enqueue(identifier, view);
    } else {
        supplementaries_.enqueue(_supplementaryKey(element.kind, identifier), view);
    }
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (const NSIndexPath& path : _visibleItems()) {
        cells.push_back(cellForItemAtIndexPath(path));
    }
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
    return _visibleItems();
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(
    const NSIndexPath& indexPath) {
    // An empty kind names a cell.
    return std::static_pointer_cast<UICollectionViewCell>(_visibleView({"", indexPath}));
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(
    const std::string& kind, const NSIndexPath& indexPath) {
    return std::static_pointer_cast<UICollectionReusableView>(_visibleView({kind, indexPath}));
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) {
    const auto element = _elementOfVisibleView(cell);
    if (!element || !element->isCell()) {
        return std::nullopt;
    }
    return element->indexPath;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    _numberOfSections();
    // Asks for a 1×1 rect at the point and answers with the first cell whose frame contains the
    // point; supplementary views are skipped.
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect({point, {1, 1}})) {
        if (attributes->representedElementCategory() == UICollectionElementCategory::Cell &&
            CGRectContainsPoint(attributes->frame(), point)) {
            return attributes->indexPath;
        }
    }
    return std::nullopt;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) {
    _numberOfSections();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

// Updates.

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool finished)> completion) {
    _performBatchUpdates(updates, std::move(completion));
}

void UICollectionView::insertSections(const NSIndexSet& sections) {
    _update([&](UIListUpdate& update) { update.insertSections(sections); });
}
void UICollectionView::deleteSections(const NSIndexSet& sections) {
    _update([&](UIListUpdate& update) { update.deleteSections(sections); });
}
void UICollectionView::reloadSections(const NSIndexSet& sections) {
    _update([&](UIListUpdate& update) { update.reloadSections(sections); });
}
void UICollectionView::moveSection(long section, long newSection) {
    _update([&](UIListUpdate& update) { update.moveSection(section, newSection); });
}
void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    _update([&](UIListUpdate& update) { update.insertItems(indexPaths); });
}
void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    _update([&](UIListUpdate& update) { update.deleteItems(indexPaths); });
}
void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    _update([&](UIListUpdate& update) { update.reloadItems(indexPaths); });
}
void UICollectionView::moveItemAtIndexPath(const NSIndexPath& indexPath,
                                           const NSIndexPath& newIndexPath) {
    _update([&](UIListUpdate& update) { update.moveItem(indexPath, newIndexPath); });
}

// Selection.

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    // The copy keeps the order of the base's selection container.
    return {_selectedItems().begin(), _selectedItems().end()};
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath,
                                             bool animated,
                                             UICollectionViewScrollPosition scrollPosition) {
    // Scrolls only when _selectInCode reports true and a position other than None is given.
    if (_selectInCode(indexPath, animated) &&
        scrollPosition != UICollectionViewScrollPositionNone) {
        scrollToItemAtIndexPath(*indexPath, scrollPosition, animated);
    }
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    _setItemSelected(indexPath, false, animated);
}

bool UICollectionView::simulateTapOnItemAtIndexPath(const NSIndexPath& indexPath) {
    const auto delegate = this->delegate();
    _TapSelection selection;
    // The delegate can veto a selection by declining, which returns nullopt. Without a delegate
    // every item may be selected.
    selection.willSelect = [&](const NSIndexPath& path) -> std::optional<NSIndexPath> {
        if (delegate && !delegate->shouldSelectItemAtIndexPath(*this, path)) {
            return std::nullopt;
        }
        return path;
    };
    selection.shouldDeselect = [&](const NSIndexPath& path) {
        // Without a delegate, deselection is always allowed.
        return !delegate || delegate->shouldDeselectItemAtIndexPath(*this, path);
    };
    selection.didSelect = [&](const NSIndexPath& path) {
        if (delegate) {
            delegate->didSelectItemAtIndexPath(*this, path);
        }
    };
    selection.didDeselect = [&](const NSIndexPath& path) {
        if (delegate) {
            delegate->didDeselectItemAtIndexPath(*this, path);
        }
    };
    // The callbacks capture locals by reference and are used only within this call.
    return _selectByTap(indexPath, selection);
}

// Scrolling.

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath,
                                               UICollectionViewScrollPosition scrollPosition,
                                               bool animated) {
    const auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) {
        LOG_ERROR("Cannot scroll to item {}: the layout places no such item",
                  indexPath.description());
        return;
    }
    // Refreshed first, so the offset is computed against the layout's current content size.
    setContentSize(layout_->collectionViewContentSize());
    // Example: Top|Bottom gives Start, since start is checked before centre and centre before end.
    // No flag on an axis gives Keep.
    const auto placement = [scrollPosition](unsigned start, unsigned center, unsigned end) {
        if (scrollPosition & start) {
            return _Placement::Start;
        }
        if (scrollPosition & center) {
            return _Placement::Center;
        }
        return scrollPosition & end ? _Placement::End : _Placement::Keep;
    };
    setContentOffset(_offsetPlacing(attributes->frame(),
                                    placement(UICollectionViewScrollPositionLeft,
                                              UICollectionViewScrollPositionCenteredHorizontally,
                                              UICollectionViewScrollPositionRight),
                                    placement(UICollectionViewScrollPositionTop,
                                              UICollectionViewScrollPositionCenteredVertically,
                                              UICollectionViewScrollPositionBottom)),
                     animated);
}

CGPoint UICollectionView::_targetContentOffset(CGPoint proposed, CGPoint velocity) {
    // The layout decides where a scroll comes to rest.
    return layout_->targetContentOffsetForProposedContentOffset(proposed, velocity);
}
