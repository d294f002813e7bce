/*
 * Lays out a table of sections on top of UIListScrollView. The base class decides which views
 * show, reuses them and applies updates, and it calls the hooks here for geometry, element lists,
 * view making and placement. The geometry is cached in sections_ as the tops and heights of each
 * header, row and footer. _prepareGeometry rebuilds it when geometryValid_ is false or the width
 * has changed, and the setters clear it through _invalidateGeometry. Rows of automatic height are
 * measured as _placeView places their cells and kept in measured_. A changed height invalidates
 * the geometry and raises measuredWhileShowing_, which the base collects through
 * _geometryChangedWhileShowing.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UINib.h"

namespace {

// Element kinds for section headers and footers; an element built here with the empty kind is a
// row.
constexpr const char* kHeader = "header";
constexpr const char* kFooter = "footer";

// Converts a list index to a vector index without a range check, so callers check the section or
// row against the counts first.
std::size_t at(long index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

// A grouped table starts with headers and footers of 18 points; a plain one starts at 0, which
// means no header or footer.
UITableView::UITableView(const CGRect& frame, UITableViewStyle style)
    : UIListScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == UITableViewStyle::Grouped ? kGroupedSectionHeaderHeight : 0),
      sectionFooterHeight_(style == UITableViewStyle::Grouped ? kGroupedSectionHeaderHeight : 0) {
    alwaysBounceVertical = true;
}

// Every count and cell comes from the data source, so a new one reloads everything.
void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    _reloadData();
}

std::shared_ptr<UITableViewDelegate> UITableView::delegate() const {
    return std::dynamic_pointer_cast<UITableViewDelegate>(UIScrollView::delegate());
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
    UIScrollView::setDelegate(delegate);
    // Heights may come from the delegate.
    _invalidateGeometry();
}

// Invalidates only on a real change, because invalidating also discards every measured row height
// and forces those rows to be measured again.
void UITableView::_setHeight(CGFloat& member, CGFloat height) {
    if (member != height) {
        member = height;
        _invalidateGeometry();
    }
}

void UITableView::setRowHeight(CGFloat height) {
    _setHeight(rowHeight_, height);
}
void UITableView::setEstimatedRowHeight(CGFloat height) {
    _setHeight(estimatedRowHeight_, height);
}
void UITableView::setSectionHeaderHeight(CGFloat height) {
    _setHeight(sectionHeaderHeight_, height);
}
void UITableView::setSectionFooterHeight(CGFloat height) {
    _setHeight(sectionFooterHeight_, height);
}

// Removes any previous view before the new one is stored; a null view just removes it. Every
// section moves by the view's height, so the geometry is rebuilt.
void UITableView::_setAccessoryView(std::shared_ptr<UIView>& member, std::shared_ptr<UIView> view) {
    if (member) {
        member->removeFromSuperview();
    }
    member = std::move(view);
    if (member) {
        addSubview(member);
    }
    _invalidateGeometry();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
    _setAccessoryView(tableHeaderView_, std::move(view));
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
    _setAccessoryView(tableFooterView_, std::move(view));
}

// The nib is registered under the identifier and later serves dequeueReusableCellWithIdentifier.
void UITableView::registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier) {
    cells_.registerNib(identifier, nib);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    // The frame is set through rectForRowAtIndexPath, so an index path out of range throws here
    // even when a cell was free for reuse.
    auto cell = cells_.dequeueAs<UITableViewCell>(
        identifier, "a cell with identifier \"" + identifier + "\"", identifier);
    // Set-ups see the row's size.
    cell->setFrame(rectForRowAtIndexPath(indexPath));
    return cell;
}

// The data source is held weakly, so once it is gone the answer is nullopt rather than a count.
std::optional<long> UITableView::_askSectionCount() {
    const auto source = dataSource();
    return source ? std::optional(source->numberOfSectionsInTableView(*this)) : std::nullopt;
}

long UITableView::_askItemCount(long section) {
    return dataSource()->numberOfRowsInSection(*this, section);
}

long UITableView::numberOfSections() {
    return _numberOfSections();
}

long UITableView::numberOfRowsInSection(long section) {
    return _numberOfItemsInSection(section);
}

void UITableView::reloadData() {
    _reloadData();
}

// Geometry.

void UITableView::_invalidateGeometry() {
    geometryValid_ = false;
    measured_.clear();
    setNeedsLayout();
}

// The delegate's answer wins, then rowHeight_. A fixed height below 0 becomes 0. An automatic row
// counts its measured height, else the estimate, else 44. For example, with rowHeight_ -1 and
// estimatedRowHeight_ 0, a row counts 44 until its cell is measured at, say, 60.
CGFloat UITableView::_rowHeight(const NSIndexPath& indexPath, UITableViewDelegate* delegate) {
    std::optional<CGFloat> height;
    if (delegate) {
        height = delegate->heightForRowAtIndexPath(*this, indexPath);
    }
    const CGFloat asked = height.value_or(rowHeight_);
    if (asked != UITableViewAutomaticDimension) {
        return std::max<CGFloat>(0, asked);
    }
    const auto found = measured_.find(indexPath);
    if (found != measured_.end()) {
        return found->second;
    }
    return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : kDefaultRowHeight;
}

// A negative answer counts as 0. In a grouped table 0 becomes 18. For example, a grouped delegate
// answering 0 gives 18, and a plain one answering 0 gives 0, which _elementsInRect then never
// lists.
CGFloat UITableView::_supplementaryHeight(std::optional<CGFloat> answered, CGFloat own) const {
    const CGFloat height = std::max<CGFloat>(0, answered.value_or(own));
    if (style_ == UITableViewStyle::Grouped && height == 0) {
        return kGroupedSectionHeaderHeight;
    }
    return height;
}

// A new width discards the measured heights, because fitting heights depend on the width.
void UITableView::_prepareGeometry() {
    const CGFloat width = bounds().size.width;
    if (width != geometryWidth_) {
        geometryWidth_ = width;
        geometryValid_ = false;
        measured_.clear();
    }
    if (geometryValid_) {
        return;
    }
    // Set before the work, so a call that re-enters during the rebuild returns at once instead of
    // rebuilding again.
    geometryValid_ = true;
    const auto delegate = this->delegate();
    // Positions accumulate from the top. For example, a 100-point header view, a plain header of 0
    // and two rows of 44 put the rows at 100 and 144 and end the section at 188.
    CGFloat position = 0;
    if (tableHeaderView_) {
        // The table header keeps its own height and takes the table's width.
        tableHeaderView_->setFrame({{0, 0}, {width, tableHeaderView_->frame().size.height}});
        position = tableHeaderView_->frame().size.height;
    }
    const long sectionCount = _numberOfSections();
    // Every Section is reset, so the rowTops and rowHeights pushed below start empty.
    sections_.assign(at(sectionCount), Section{});
    for (long index = 0; index < sectionCount; ++index) {
        Section& section = sections_[at(index)];
        section.top = position;
        section.header = _supplementaryHeight(
            delegate ? delegate->heightForHeaderInSection(*this, index) : std::nullopt,
            sectionHeaderHeight_);
        position += section.header;
        const long rows = _numberOfItemsInSection(index);
        for (long row = 0; row < rows; ++row) {
            const CGFloat height =
                _rowHeight(NSIndexPath::indexPathForRow(row, index), delegate.get());
            section.rowTops.push_back(position);
            section.rowHeights.push_back(height);
            position += height;
        }
        section.footer = _supplementaryHeight(
            delegate ? delegate->heightForFooterInSection(*this, index) : std::nullopt,
            sectionFooterHeight_);
        position += section.footer;
        section.bottom = position;
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame({{0, position}, {width, tableFooterView_->frame().size.height}});
        position += tableFooterView_->frame().size.height;
    }
    // The content height is the running total, including the table footer view.
    setContentSize({width, position});
}

CGRect UITableView::_headerRect(const Section& section) const {
    CGFloat top = section.top;
    if (style_ == UITableViewStyle::Plain) {
        // Held at the top of the visible area, but never above its place nor below its rows.
        const CGFloat rowsEnd = section.bottom - section.footer;
        // For example, with section top 200, header 30, no footer, bottom 500 and inset 0: offset
        // 300 gives min(300, 470) = 300, so the header sits at 300. Offset 480 gives 470, so the
        // section's end pushes it up. Offset 100 gives max(200, 100) = 200, its own place.
        top =
            std::max(top, std::min(contentOffset().y + contentInset.top, rowsEnd - section.header));
    }
    return {{0, top}, {bounds().size.width, section.header}};
}

CGRect UITableView::_rectOf(const UIListElement& element) {
    // Prepared first, so the sections read below match the current width and settings.
    _prepareGeometry();
    const Section& section = sections_[at(element.indexPath.section)];
    const CGFloat width = bounds().size.width;
    if (element.kind == kHeader) {
        return _headerRect(section);
    }
    if (element.kind == kFooter) {
        return {{0, section.bottom - section.footer}, {width, section.footer}};
    }
    return {{0, section.rowTops[at(element.indexPath.row())]},
            {width, section.rowHeights[at(element.indexPath.row())]}};
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
    // Counts the rows in the section first; an out-of-range section fails inside that count, as
    // the header describes.
    if (indexPath.row() < 0 || indexPath.row() >= _numberOfItemsInSection(indexPath.section)) {
        const std::string message = "row " + std::to_string(indexPath.row()) +
                                    " is out of range in section " +
                                    std::to_string(indexPath.section);
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
    return _rectOf({"", indexPath});
}

CGRect UITableView::rectForSection(long section) {
    // Called only for its range check on the section; the count is discarded.
    _numberOfItemsInSection(section);
    _prepareGeometry();
    const Section& found = sections_[at(section)];
    return {{0, found.top}, {bounds().size.width, found.bottom - found.top}};
}

// Reads sections_ as they stand without preparing them, so callers must have run _prepareGeometry.
// Per section it lists the header, then the rows, then the footer.
std::vector<UIListElement> UITableView::_elementsInRect(const CGRect& rect) {
    std::vector<UIListElement> elements;
    const CGFloat top = CGRectGetMinY(rect);
    const CGFloat bottom = CGRectGetMaxY(rect);
    // Overlap is half-open and needs a positive height. A row at 44 with height 44 does not meet a
    // rect starting at 88, and zero-height headers, footers and rows are never listed.
    const auto meets = [&](CGFloat start, CGFloat height) {
        return height > 0 && start < bottom && start + height > top;
    };
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        const Section& section = sections_[index];
        if (!meets(section.top, section.bottom - section.top)) {
            continue;
        }
        const long number = static_cast<long>(index);
        // Tested at the floating position, so a plain header still shows while its section's top
        // has scrolled above the rect.
        if (const CGRect header = _headerRect(section);
            meets(CGRectGetMinY(header), section.header)) {
            elements.push_back({kHeader, {number, 0}});
        }
        for (std::size_t row = 0; row < section.rowTops.size(); ++row) {
            if (meets(section.rowTops[row], section.rowHeights[row])) {
                elements.push_back(
                    {"", NSIndexPath::indexPathForRow(static_cast<long>(row), number)});
            }
        }
        if (meets(section.bottom - section.footer, section.footer)) {
            elements.push_back({kFooter, {number, 0}});
        }
    }
    return elements;
}

std::shared_ptr<UIView> UITableView::_makeView(const UIListElement& element) {
    // Headers and footers come from the delegate. Without one, an empty view stands in so that
    // every listed element has a view.
    if (!element.isCell()) {
        std::shared_ptr<UIView> view;
        if (const auto delegate = this->delegate()) {
            view = element.kind == kHeader
                       ? delegate->viewForHeaderInSection(*this, element.indexPath.section)
                       : delegate->viewForFooterInSection(*this, element.indexPath.section);
        }
        return view ? view : std::make_shared<UIView>();
    }
    const auto source = dataSource();
    std::shared_ptr<UITableViewCell> cell =
        source ? source->cellForRowAtIndexPath(*this, element.indexPath) : nullptr;
    // A row must have a cell. With no data source or a null answer the error is logged and
    // std::logic_error is thrown.
    if (!cell) {
        const std::string message =
            "the data source gave no cell for row " + element.indexPath.description();
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
    return cell;
}

void UITableView::_placeView(const UIListElement& element, UIView& view, bool /*appearing*/) {
    CGRect frame = _rectOf(element);
    // Each automatic row is measured once per index path. The delegate is asked again only to
    // learn whether this row is automatic, with rowHeight_ as the fallback.
    if (element.isCell() && !measured_.count(element.indexPath)) {
        std::optional<CGFloat> asked;
        if (const auto delegate = this->delegate()) {
            asked = delegate->heightForRowAtIndexPath(*this, element.indexPath);
        }
        if (asked.value_or(rowHeight_) == UITableViewAutomaticDimension) {
            const CGFloat height = static_cast<UITableViewCell&>(view)
                                       .systemLayoutSizeFittingSize({frame.size.width, 0})
                                       .height;
            // Stored even when the height equals the estimate, so the row is not measured again.
            // The geometry is left valid in that case.
            measured_[element.indexPath] = height;
            if (height != frame.size.height) {
                // The rows below move: the geometry is worked out again, keeping what was measured.
                geometryValid_ = false;
                measuredWhileShowing_ = true;
                frame.size.height = height;
            }
        }
    }
    // A changed measurement is applied to this view at once. The rows below take the new height at
    // the next _prepareGeometry.
    view.setFrame(frame);
    if (element.isCell()) {
        _placeSeparator(element.indexPath, static_cast<UITableViewCell&>(view));
    }
}

// Nothing is returned while the geometry is stale or the width has changed. Otherwise every
// element in the whole content is returned, each with its frame captured now for the placer to
// apply later.
std::vector<std::pair<UIListElement, UIListScrollView::_Placer>> UITableView::_placementsNow() {
    std::vector<std::pair<UIListElement, _Placer>> placements;
    if (!geometryValid_ || bounds().size.width != geometryWidth_) {
        return placements;
    }
    for (const UIListElement& element : _elementsInRect({CGPointZero, contentSize()})) {
        placements.emplace_back(element,
                                [frame = _rectOf(element)](UIView& view) { view.setFrame(frame); });
    }
    return placements;
}

void UITableView::_placeSeparator(const NSIndexPath& indexPath, UITableViewCell& cell) {
    // A section's last row is the one whose next index equals the row count.
    const bool last = indexPath.row() + 1 == _numberOfItemsInSection(indexPath.section);
    const bool grouped = style_ == UITableViewStyle::Grouped;
    if (separatorStyle == UITableViewCellSeparatorStyle::None || (last && !grouped)) {
        cell._setSeparator(nullptr, 0, {});
        return;
    }
    static const auto platformGrey = UIColor::colorWithRed(0.78, 0.78, 0.8, 1);
    // A grouped table's last row gets a zero inset. Other rows take the cell's own inset if it has
    // one, else the table's.
    const UIEdgeInsets inset =
        last ? UIEdgeInsetsZero : cell.separatorInset.value_or(separatorInset);
    // The thickness is 1 divided by the screen scale: 0.5 points at scale 2, or about 0.33 at
    // scale 3.
    cell._setSeparator(separatorColor ? separatorColor : platformGrey,
                       1 / UIScreen::mainScreen()->scale(), inset);
}

// Only section headers that are shown count, each at the frame it has now, so a floating header
// counts where it floats. Footers are not checked.
bool UITableView::_coversItems(CGPoint point) {
    for (long section = 0; section < static_cast<long>(sections_.size()); ++section) {
        const auto header = _visibleView({kHeader, {section, 0}});
        if (header && CGRectContainsPoint(header->frame(), point)) {
            return true;
        }
    }
    return false;
}

bool UITableView::_geometryChangedWhileShowing() {
    // Reads and clears the flag, so each round of changed measurements is reported once.
    return std::exchange(measuredWhileShowing_, false);
}

void UITableView::_setViewSelected(UIView& view, bool selected, bool animated) {
    // Only rows are selected, and each row's view is a UITableViewCell.
    static_cast<UITableViewCell&>(view).setSelected(selected, animated);
}

void UITableView::_willDisplay(const UIListElement& element, UIView& view) {
    // Headers and footers lie over the rows, which pass under a floating header.
    if (element.isCell()) {
        sendSubviewToBack(&view);
    } else {
        bringSubviewToFront(&view);
    }
    // Only rows are reported to the delegate; headers and footers are not.
    if (const auto delegate = this->delegate(); delegate && element.isCell()) {
        delegate->willDisplayCell(*this, static_cast<UITableViewCell&>(view), element.indexPath);
    }
}

void UITableView::_didEndDisplaying(const UIListElement& element,
                                    const std::shared_ptr<UIView>& view) {
    // Header and footer views are the delegate's, made anew each time.
    if (!element.isCell()) {
        return;
    }
    auto& cell = static_cast<UITableViewCell&>(*view);
    if (const auto delegate = this->delegate()) {
        delegate->didEndDisplayingCell(*this, cell, element.indexPath);
    }
    // The cell waits in the pool under its own reuse identifier, after the delegate has heard
    // about it.
    cells_.enqueue(cell.reuseIdentifier(), view);
}

// Visible things.

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    // Each visible index path is mapped to the view shown for it.
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (const NSIndexPath& path : _visibleItems()) {
        cells.push_back(cellForRowAtIndexPath(path));
    }
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    return _visibleItems();
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
    // The view shown for a row is the cell from the data source. A row out of sight gives null.
    return std::static_pointer_cast<UITableViewCell>(_visibleView({"", indexPath}));
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section) {
    return _visibleView({kHeader, {section, 0}});
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section) {
    return _visibleView({kFooter, {section, 0}});
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) {
    const auto element = _elementOfVisibleView(cell);
    // Views that are not shown, and header or footer views, have no index path.
    if (!element || !element->isCell()) {
        return std::nullopt;
    }
    return element->indexPath;
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    _prepareGeometry();
    // A 1×1 probe at the point's height ignores x and passes over headers and footers there. Rows
    // never overlap, so the first row listed is the only one.
    for (const UIListElement& element : _elementsInRect({{0, point.y}, {1, 1}})) {
        if (element.isCell()) {
            return element.indexPath;
        }
    }
    return std::nullopt;
}

// Updates.

void UITableView::performBatchUpdates(const std::function<void()>& updates,
                                      std::function<void(bool finished)> completion) {
    _performBatchUpdates(updates, std::move(completion));
}

void UITableView::beginUpdates() {
    _beginBatch();
}

void UITableView::endUpdates() {
    // The batch is closed with no completion.
    _endBatch(nullptr);
}

void UITableView::insertSections(const NSIndexSet& sections,
                                 UITableViewRowAnimation /*animation*/) {
    // Each change is recorded on the base's UIListUpdate through _update.
    _update([&](UIListUpdate& update) { update.insertSections(sections); });
}
void UITableView::deleteSections(const NSIndexSet& sections,
                                 UITableViewRowAnimation /*animation*/) {
    _update([&](UIListUpdate& update) { update.deleteSections(sections); });
}
void UITableView::reloadSections(const NSIndexSet& sections,
                                 UITableViewRowAnimation /*animation*/) {
    _update([&](UIListUpdate& update) { update.reloadSections(sections); });
}
void UITableView::moveSection(long section, long newSection) {
    _update([&](UIListUpdate& update) { update.moveSection(section, newSection); });
}
void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation /*animation*/) {
    _update([&](UIListUpdate& update) { update.insertItems(indexPaths); });
}
void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation /*animation*/) {
    _update([&](UIListUpdate& update) { update.deleteItems(indexPaths); });
}
void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation /*animation*/) {
    _update([&](UIListUpdate& update) { update.reloadItems(indexPaths); });
}
void UITableView::moveRowAtIndexPath(const NSIndexPath& indexPath,
                                     const NSIndexPath& newIndexPath) {
    _update([&](UIListUpdate& update) { update.moveItem(indexPath, newIndexPath); });
}

// Selection.

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    // The first row the base's selection holds.
    if (_selectedItems().empty()) {
        return std::nullopt;
    }
    return *_selectedItems().begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const {
    return {_selectedItems().begin(), _selectedItems().end()};
}

void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition scrollPosition) {
    // Scrolls only when the base reports that the selection was made and a position other than
    // None is asked for.
    if (_selectInCode(indexPath, animated) && scrollPosition != UITableViewScrollPosition::None) {
        scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
    }
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    _setItemSelected(indexPath, false, animated);
}

bool UITableView::simulateTapOnRowAtIndexPath(const NSIndexPath& indexPath) {
    const auto delegate = this->delegate();
    _TapSelection selection;
    // Without a delegate the tapped row is selected unchanged. The lambdas capture the delegate by
    // reference, so they are valid only during this call.
    selection.willSelect = [&](const NSIndexPath& path) -> std::optional<NSIndexPath> {
        return delegate ? delegate->willSelectRowAtIndexPath(*this, path) : path;
    };
    // A tap may always deselect a selected row here.
    selection.shouldDeselect = [](const NSIndexPath&) { return true; };
    selection.didSelect = [&](const NSIndexPath& path) {
        if (delegate) {
            delegate->didSelectRowAtIndexPath(*this, path);
        }
    };
    selection.didDeselect = [&](const NSIndexPath& path) {
        if (delegate) {
            delegate->didDeselectRowAtIndexPath(*this, path);
        }
    };
    // The base decides selection and deselection with these callbacks and answers whether anything
    // changed.
    return _selectByTap(indexPath, selection);
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath,
                                         UITableViewScrollPosition scrollPosition, bool animated) {
    // Throws for a row out of range before anything scrolls. It also prepares the geometry that
    // the section lookup below reads.
    CGRect rect = rectForRowAtIndexPath(indexPath);
    // None keeps Nearest: the least scroll that shows the row.
    _Placement placement = _Placement::Nearest;
    switch (scrollPosition) {
        case UITableViewScrollPosition::Top:
            placement = _Placement::Start;
            break;
        case UITableViewScrollPosition::Middle:
            placement = _Placement::Center;
            break;
        case UITableViewScrollPosition::Bottom:
            placement = _Placement::End;
            break;
        case UITableViewScrollPosition::None:
            break;
    }
    if (style_ == UITableViewStyle::Plain &&
        (placement == _Placement::Start || placement == _Placement::Nearest)) {
        // The section's header floats over the top of the visible area: the row goes below it.
        const CGFloat header = sections_[at(indexPath.section)].header;
        // For example, a row at 300 under a 28-point header becomes a rect from 272, so scrolling
        // to Top leaves the row at 300, just below the floating header.
        rect.origin.y -= header;
        rect.size.height += header;
    }
    setContentOffset(_offsetPlacing(rect, _Placement::Keep, placement), animated);
}
