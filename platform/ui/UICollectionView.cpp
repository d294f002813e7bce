#include "platform/ui/UICollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

std::size_t at(long index) {
    return static_cast<std::size_t>(index);
}

// The view shown for a list element, as the reusable view it is.
UICollectionReusableView& reusable(UIView& view) {
    return static_cast<UICollectionReusableView&>(view);
}

}  // namespace

UICollectionView::UICollectionView(const CGRect& frame,
                                   std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame) {
    setCollectionViewLayout(std::move(layout));
}

UICollectionView::~UICollectionView() {
    if (layout_) {
        layout_->_setCollectionView(nullptr);
    }
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (layout_) {
        layout_->_setCollectionView(nullptr);
    }
    layout_ = layout ? std::move(layout) : std::make_shared<UICollectionViewLayout>();
    layout_->_setCollectionView(this);
    layout_->invalidateLayout();
}

void UICollectionView::setDataSource(
    const std::shared_ptr<UICollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    countsLoaded_ = false;
    setNeedsLayout();
}

std::shared_ptr<UICollectionViewDelegate> UICollectionView::delegate() const {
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

namespace {

// A dequeued view as `View`: reused ones are prepared for reuse; a view of the wrong class (or
// none, from a nib that could not be loaded) is replaced by a plain one, with an error record.
template <typename View>
std::shared_ptr<View> prepared(std::shared_ptr<UIView> dequeued, bool reused,
                               const std::string& identifier) {
    auto view = std::dynamic_pointer_cast<View>(dequeued);
    if (!view) {
        LOG_ERROR("The view registered under \"{}\" is {}, not a {}: a plain one stands in",
                  identifier, dequeued ? NSStringFromClass(*dequeued) : "missing",
                  NSStringFromClass(typeid(View)));
        view = std::make_shared<View>();
    } else if (reused) {
        view->prepareForReuse();
    }
    view->_setReuseIdentifier(identifier);
    return view;
}

}  // namespace

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const NSIndexPath& /*indexPath*/) {
    bool reused = false;
    auto view = cells_.dequeue(identifier, "a cell with identifier \"" + identifier + "\"", reused);
    return prepared<UICollectionViewCell>(std::move(view), reused, identifier);
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const NSIndexPath& /*indexPath*/) {
    bool reused = false;
    auto view = supplementaries_.dequeue(
        _supplementaryKey(kind, identifier),
        "a view of kind " + kind + " with identifier \"" + identifier + "\"", reused);
    return prepared<UICollectionReusableView>(std::move(view), reused, identifier);
}

std::vector<long> UICollectionView::_readCounts() {
    std::vector<long> counts;
    const auto source = dataSource();
    if (!source) {
        return counts;
    }
    const long sections = std::max(0L, source->numberOfSectionsInCollectionView(*this));
    for (long section = 0; section < sections; ++section) {
        counts.push_back(std::max(0L, source->numberOfItemsInSection(*this, section)));
    }
    return counts;
}

void UICollectionView::_loadCountsIfNeeded() {
    if (!countsLoaded_) {
        counts_ = _readCounts();
        countsLoaded_ = true;
    }
}

long UICollectionView::numberOfSections() {
    _loadCountsIfNeeded();
    return static_cast<long>(counts_.size());
}

void UICollectionView::_checkSection(long section) const {
    if (section < 0 || section >= static_cast<long>(counts_.size())) {
        const std::string message = "section " + std::to_string(section) +
                                    " is out of range: the collection view has " +
                                    std::to_string(counts_.size()) + " sections";
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
}

long UICollectionView::numberOfItemsInSection(long section) {
    _loadCountsIfNeeded();
    _checkSection(section);
    return counts_[at(section)];
}

void UICollectionView::reloadData() {
    shown_.removeAll(_hooks(nullptr));
    selected_.clear();
    countsLoaded_ = false;
    layout_->invalidateLayout();
    setNeedsLayout();
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
    }
    _tile();
}

void UICollectionView::_contentOffsetDidChange() {
    _tile();
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionView::_attributesOf(
    const UIListElement& element) {
    return element.isCell() ? layout_->layoutAttributesForItemAtIndexPath(element.indexPath)
                            : layout_->layoutAttributesForSupplementaryViewOfKind(
                                  element.kind, element.indexPath);
}

void UICollectionView::_place(UIView& view, const UICollectionViewLayoutAttributes& attributes) {
    view.setBounds({view.bounds().origin, attributes.size});
    view.setCenter(attributes.center);
    if (CATransform3DIsAffine(attributes.transform3D)) {
        view.setTransform(CATransform3DGetAffineTransform(attributes.transform3D));
    } else {
        view.layer()->transform = attributes.transform3D;
    }
    view.setAlpha(attributes.alpha);
    view.setHidden(attributes.hidden);
    reusable(view).applyLayoutAttributes(attributes);
}

UIListViews::Hooks UICollectionView::_hooks(const std::set<NSIndexPath>* appearing) {
    UIListViews::Hooks hooks;
    hooks.make = [this](const UIListElement& element) -> std::shared_ptr<UIView> {
        const auto source = dataSource();
        std::shared_ptr<UIView> view;
        if (source && element.isCell()) {
            view = source->cellForItemAtIndexPath(*this, element.indexPath);
        } else if (source) {
            view =
                source->viewForSupplementaryElementOfKind(*this, element.kind, element.indexPath);
        }
        if (!view) {
            const std::string message =
                "the data source gave no " +
                (element.isCell() ? std::string("cell") : "view of kind " + element.kind) +
                " for " + element.indexPath.description();
            LOG_ERROR("{}", message);
            throw std::logic_error(message);
        }
        return view;
    };
    hooks.place = [this, appearing](const UIListElement& element, UIView& view) {
        const auto attributes = _attributesOf(element);
        if (!attributes) {
            return;
        }
        const bool isNew = !view.superview();
        if (isNew && appearing && element.isCell() && appearing->count(element.indexPath)) {
            if (const auto initial = layout_->initialLayoutAttributesForAppearingItemAtIndexPath(
                    element.indexPath)) {
                _place(view, *initial);
                return;
            }
        }
        _place(view, *attributes);
    };
    hooks.willDisplay = [this](const UIListElement& element, UIView& view) {
        if (element.isCell()) {
            auto& cell = static_cast<UICollectionViewCell&>(view);
            cell.setSelected(selected_.count(element.indexPath) > 0);
        }
        if (const auto delegate = this->delegate()) {
            if (element.isCell()) {
                delegate->willDisplayCell(*this, static_cast<UICollectionViewCell&>(view),
                                          element.indexPath);
            } else {
                delegate->willDisplaySupplementaryView(*this, reusable(view), element.kind,
                                                       element.indexPath);
            }
        }
    };
    hooks.didEndDisplaying = [this](const UIListElement& element,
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
        const std::string& identifier = reusable(*view).reuseIdentifier();
        if (element.isCell()) {
            cells_.enqueue(identifier, view);
        } else {
            supplementaries_.enqueue(_supplementaryKey(element.kind, identifier), view);
        }
    };
    return hooks;
}

void UICollectionView::_tile(const std::set<NSIndexPath>* appearing) {
    if (tiling_) {
        return;
    }
    tiling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{tiling_};

    _loadCountsIfNeeded();
    if (bounds() != tiledBounds_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) {
        layout_->invalidateLayout();
    }
    tiledBounds_ = bounds();
    layout_->_prepareIfNeeded();
    setContentSize(layout_->collectionViewContentSize());

    std::vector<UIListElement> wanted;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(bounds())) {
        if (attributes->representedElementCategory() == UICollectionElementCategory::Cell) {
            wanted.push_back({"", attributes->indexPath});
        } else if (attributes->representedElementKind()) {
            wanted.push_back({*attributes->representedElementKind(), attributes->indexPath});
        }
    }
    shown_.show(*this, wanted, _hooks(appearing));
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (const auto& [element, view] : shown_.views()) {
        if (element.isCell()) {
            cells.push_back(std::static_pointer_cast<UICollectionViewCell>(view));
        }
    }
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<NSIndexPath> paths;
    for (const auto& [element, view] : shown_.views()) {
        if (element.isCell()) {
            paths.push_back(element.indexPath);
        }
    }
    return paths;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(
    const NSIndexPath& indexPath) {
    layoutIfNeeded();
    return std::static_pointer_cast<UICollectionViewCell>(shown_.viewForElement({"", indexPath}));
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(
    const std::string& kind, const NSIndexPath& indexPath) {
    layoutIfNeeded();
    return std::static_pointer_cast<UICollectionReusableView>(
        shown_.viewForElement({kind, indexPath}));
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) {
    layoutIfNeeded();
    const auto element = shown_.elementOfView(cell);
    if (!element || !element->isCell()) {
        return std::nullopt;
    }
    return element->indexPath;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    _loadCountsIfNeeded();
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
    _loadCountsIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

// Updates.

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool finished)> completion) {
    if (batch_) {
        // Nested: part of the enclosing update.
        if (updates) {
            updates();
        }
        return;
    }
    // The counts before the update are those of the data before the block changes it.
    _loadCountsIfNeeded();
    batch_.emplace();
    try {
        if (updates) {
            updates();
        }
    } catch (...) {
        batch_.reset();
        throw;
    }
    const UIListUpdate update = std::move(*batch_);
    batch_.reset();
    _applyUpdate(update, std::move(completion));
}

void UICollectionView::_update(const std::function<void(UIListUpdate&)>& change) {
    if (batch_) {
        change(*batch_);
        return;
    }
    _loadCountsIfNeeded();
    UIListUpdate update;
    change(update);
    _applyUpdate(update, nullptr);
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

void UICollectionView::_applyUpdate(const UIListUpdate& update,
                                    std::function<void(bool)> completion) {
    std::vector<long> counts = _readCounts();
    const UIListUpdate::Mapping mapping =
        update.resolve(counts_, counts, "collection view", "item");
    counts_ = std::move(counts);

    const auto newPlace = [&](const UIListElement& element) -> std::optional<UIListElement> {
        if (element.isCell()) {
            const auto found = mapping.items.find(element.indexPath);
            if (found == mapping.items.end()) {
                return std::nullopt;
            }
            return UIListElement{"", found->second};
        }
        const auto section = mapping.sections[at(element.indexPath.section)];
        if (!section) {
            return std::nullopt;
        }
        return UIListElement{element.kind, {*section, element.indexPath.item}};
    };
    shown_.remap(newPlace, _hooks(nullptr));
    std::set<NSIndexPath> selected;
    for (const NSIndexPath& path : selected_) {
        if (const auto place = newPlace({"", path})) {
            selected.insert(place->indexPath);
        }
    }
    selected_ = std::move(selected);

    layout_->invalidateLayout();
    _tile(&mapping.appearing);
    // Every view moves from where it is (appearing ones from their initial attributes) to its
    // final place.
    UIView::animate(
        kUpdateAnimationDuration, 0, UIViewAnimationOptionNone,
        [this] {
            for (const auto& [element, view] : shown_.views()) {
                if (const auto attributes = _attributesOf(element)) {
                    _place(*view, *attributes);
                }
            }
        },
        std::move(completion));
}

// Selection.

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    return {selected_.begin(), selected_.end()};
}

void UICollectionView::_setCellSelected(const NSIndexPath& indexPath, bool selected) {
    if (selected) {
        selected_.insert(indexPath);
    } else {
        selected_.erase(indexPath);
    }
    if (const auto cell = shown_.viewForElement({"", indexPath})) {
        static_cast<UICollectionViewCell&>(*cell).setSelected(selected);
    }
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath,
                                             bool animated,
                                             UICollectionViewScrollPosition scrollPosition) {
    if (!allowsSelection) {
        return;
    }
    if (!allowsMultipleSelection || !indexPath) {
        for (const NSIndexPath& path : std::set(selected_)) {
            if (path != indexPath) {
                _setCellSelected(path, false);
            }
        }
    }
    if (!indexPath) {
        return;
    }
    _setCellSelected(*indexPath, true);
    if (scrollPosition != UICollectionViewScrollPositionNone) {
        scrollToItemAtIndexPath(*indexPath, scrollPosition, animated);
    }
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool /*animated*/) {
    _setCellSelected(indexPath, false);
}

bool UICollectionView::simulateTapOnItemAtIndexPath(const NSIndexPath& indexPath) {
    if (!allowsSelection) {
        return false;
    }
    const auto delegate = this->delegate();
    if (allowsMultipleSelection && selected_.count(indexPath)) {
        if (delegate && !delegate->shouldDeselectItemAtIndexPath(*this, indexPath)) {
            return false;
        }
        _setCellSelected(indexPath, false);
        if (delegate) {
            delegate->didDeselectItemAtIndexPath(*this, indexPath);
        }
        return true;
    }
    if (delegate && !delegate->shouldSelectItemAtIndexPath(*this, indexPath)) {
        return false;
    }
    if (!allowsMultipleSelection) {
        for (const NSIndexPath& path : std::set(selected_)) {
            if (path == indexPath) {
                continue;
            }
            _setCellSelected(path, false);
            if (delegate) {
                delegate->didDeselectItemAtIndexPath(*this, path);
            }
        }
    }
    _setCellSelected(indexPath, true);
    if (delegate) {
        delegate->didSelectItemAtIndexPath(*this, indexPath);
    }
    return true;
}

void UICollectionView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    if (tapRecognizer_ || !window()) {
        return;
    }
    // A tap on an item selects it, as a touch does on the platform.
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(sharedAs<UICollectionView>(),
                                                              &UICollectionView::_handleTap);
    tapRecognizer_->cancelsTouchesInView = false;
    addGestureRecognizer(tapRecognizer_);
}

void UICollectionView::_handleTap(UITapGestureRecognizer* recognizer) {
    if (const auto path = indexPathForItemAtPoint(recognizer->locationInView(this))) {
        simulateTapOnItemAtIndexPath(*path);
    }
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
    setContentSize(layout_->collectionViewContentSize());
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
    return layout_->targetContentOffsetForProposedContentOffset(proposed, velocity);
}
