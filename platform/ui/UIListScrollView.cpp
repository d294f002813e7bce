/*
 * Shared machinery for scrolling lists: cached section and item counts read through the
 * data-source asks, the views of elements in sight kept in shown_, the selection as a set of index
 * paths, and animated updates. Counts are read lazily and cached until a reload or an update; an
 * update compares those cached counts with freshly read ones, so they must be loaded before the
 * data changes, which _beginBatch and _update see to. _applyUpdate turns an update into a mapping
 * of old to new places, moves the shown views, placements and selection through it, retiles, and
 * animates views to their new places. Tapping selects through _selectByTap, which consults a
 * delegate at each step.
 */
#include "platform/ui/UIListScrollView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

std::size_t at(long index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

// A missing section count reads as no sections, and negative counts read as 0. Example: an item
// count of -3 gives an empty section.
std::vector<long> UIListScrollView::_readCounts() {
    std::vector<long> counts;
    const long sections = std::max(0L, _askSectionCount().value_or(0));
    for (long section = 0; section < sections; ++section) {
        counts.push_back(std::max(0L, _askItemCount(section)));
    }
    return counts;
}

// Counts are read once and cached until _reloadData or an update marks them stale.
long UIListScrollView::_numberOfSections() {
    if (!countsLoaded_) {
        counts_ = _readCounts();
        countsLoaded_ = true;
    }
    return static_cast<long>(counts_.size());
}

// An out-of-range section is logged and throws std::logic_error. Example: asking for section 3 of
// a list with 3 sections throws.
long UIListScrollView::_numberOfItemsInSection(long section) {
    const long sections = _numberOfSections();
    if (section < 0 || section >= sections) {
        const std::string message = "section " + std::to_string(section) +
                                    " is out of range: the " + _listName() + " has " +
                                    std::to_string(sections) + " sections";
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
    return counts_[at(section)];
}

void UIListScrollView::_reloadData() {
    // All shown views go through the non-update hooks, so they leave at once, without animation.
    shown_.removeAll(_hooks(nullptr));
    selected_.clear();
    countsLoaded_ = false;
    _invalidateGeometry();
    setNeedsLayout();
}

UIListViews::Hooks UIListScrollView::_hooks(_UpdateSight* update) {
    UIListViews::Hooks hooks;
    hooks.make = [this](const UIListElement& element) { return _makeView(element); };
    // With no update, each view is placed directly. During an update, views already in the list
    // keep their spot for the animation to move.
    hooks.place = [this, update](const UIListElement& element, UIView& view) {
        if (!update) {
            _placeView(element, view, false);
            return;
        }
        if (view.superview()) {
            // An update's kept views stay where they were until its animation moves them.
            return;
        }
        if (const auto before = update->before.find(element); before != update->before.end()) {
            // Coming into sight: it moves in from where it was with the others.
            before->second(view);
            return;
        }
        // The last argument tells _placeView that the cell is one the update brings in.
        _placeView(element, view, element.isCell() && update->appearing.count(element.indexPath));
    };
    hooks.willDisplay = [this](const UIListElement& element, UIView& view) {
        if (element.isCell()) {
            // Every view about to be shown gets the selected look from selected_ without
            // animation, so reused views never keep another item's state.
            _setViewSelected(view, selected_.count(element.indexPath) > 0, false);
        }
        _willDisplay(element, view);
    };
    hooks.didEndDisplaying = [this](const UIListElement& element,
                                    const std::shared_ptr<UIView>& view) {
        _didEndDisplaying(element, view);
    };
    // Only during an update are views leaving sight collected rather than dropped, so that they
    // can be animated to their new place before they are taken away.
    if (update) {
        hooks.leaveSight = [update](const UIListElement& element,
                                    const std::shared_ptr<UIView>& view) {
            update->leaving.emplace_back(element, view);
        };
    }
    return hooks;
}

void UIListScrollView::_tile(_UpdateSight* update) {
    // Placing views can re-enter layout; the flag turns such nested calls into no-ops, and Reset
    // clears it however the function exits.
    if (tiling_) {
        return;
    }
    tiling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{tiling_};

    _numberOfSections();
    // Placing views may measure them and move what follows: then work out sight again (a few
    // times at most: each pass measures what came into sight).
    constexpr int kPasses = 8;
    // Each pass may measure newly visible views and shift later ones. Eight passes at most; the
    // loop stops early once geometry holds still through a show.
    for (int pass = 0; pass < kPasses; ++pass) {
        _prepareGeometry();
        shown_.show(*this, _elementsInRect(bounds()), _hooks(update));
        if (!_geometryChangedWhileShowing()) {
            break;
        }
    }
}

std::shared_ptr<UIView> UIListScrollView::_visibleView(const UIListElement& element) {
    // Layout runs first, so the answer reflects pending changes.
    layoutIfNeeded();
    return shown_.viewForElement(element);
}

std::vector<NSIndexPath> UIListScrollView::_visibleItems() {
    layoutIfNeeded();
    std::vector<NSIndexPath> paths;
    for (const auto& [element, view] : shown_.views()) {
        if (element.isCell()) {
            paths.push_back(element.indexPath);
        }
    }
    return paths;
}

std::optional<UIListElement> UIListScrollView::_elementOfVisibleView(const UIView& view) {
    layoutIfNeeded();
    return shown_.elementOfView(view);
}

// Updates.

void UIListScrollView::_beginBatch() {
    // Nested batches share one update; only the outermost begin reads the counts and opens batch_.
    if (batchDepth_++ == 0) {
        // The counts before the update are those of the data before the batch changes it.
        _numberOfSections();
        batch_.emplace();
    }
}

void UIListScrollView::_endBatch(std::function<void(bool)> completion) {
    // An end without a matching begin does nothing.
    if (batchDepth_ == 0) {
        return;
    }
    // Each level's completion is kept; all of them run together when the outermost batch finishes.
    if (completion) {
        batchCompletions_.push_back(std::move(completion));
    }
    if (--batchDepth_ > 0) {
        return;
    }
    // batch_ is cleared before applying, so changes made during the apply do not join this update.
    const UIListUpdate update = std::move(*batch_);
    batch_.reset();
    auto completions = std::move(batchCompletions_);
    batchCompletions_.clear();
    _applyUpdate(update, [completions = std::move(completions)](bool finished) {
        for (const auto& each : completions) {
            each(finished);
        }
    });
}

void UIListScrollView::_performBatchUpdates(const std::function<void()>& updates,
                                            std::function<void(bool)> completion) {
    _beginBatch();
    try {
        if (updates) {
            updates();
        }
    } catch (...) {
        // A programming error inside: the batch is dropped.
        batchDepth_ = 0;
        batch_.reset();
        batchCompletions_.clear();
        throw;
    }
    _endBatch(std::move(completion));
}

void UIListScrollView::_update(const std::function<void(UIListUpdate&)>& change) {
    // Inside a batch, the change is only recorded; outside one, it is applied at once as an update
    // of its own.
    if (batch_) {
        change(*batch_);
        return;
    }
    // Counts not read yet are read now, from data already changed: the check then fails, as
    // it does on the platform.
    _numberOfSections();
    UIListUpdate update;
    change(update);
    _applyUpdate(update, nullptr);
}

void UIListScrollView::_applyUpdate(const UIListUpdate& update,
                                    std::function<void(bool)> completion) {
    // counts_ still holds the counts from before the change; resolve checks the update against
    // both sets of counts and maps old places to new.
    std::vector<long> counts = _readCounts();
    const UIListUpdate::Mapping mapping =
        update.resolve(counts_, counts, _listName(), _elementName());

    // Cells follow the item mapping. Other elements keep their item and follow their section; a
    // deleted section or item gives no new place.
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
    _UpdateSight sight{mapping.appearing, {}, {}};
    // Placements are captured under their new places before counts and geometry change, so views
    // coming into sight can start where they were.
    for (auto& [element, placement] : _placementsNow()) {
        if (const auto place = newPlace(element)) {
            sight.before.emplace(*place, std::move(placement));
        }
    }
    counts_ = std::move(counts);

    const auto removed = shown_.remap(newPlace);
    std::set<NSIndexPath> selected;
    // The selection follows moves, and items that were deleted drop out of it.
    for (const NSIndexPath& path : selected_) {
        if (const auto place = newPlace({"", path})) {
            selected.insert(place->indexPath);
        }
    }
    selected_ = std::move(selected);

    _invalidateGeometry();
    // Tiling with `sight` places views for the new data while collecting those that leave sight.
    _tile(&sight);
    // Every view moves from where it is (appearing ones from where they start) to its place;
    // those now out of sight go once they are there.
    const std::weak_ptr<NSObject> weakList = weak_from_this();
    UIView::animate(
        kUpdateAnimationDuration, 0, UIViewAnimationOptionNone,
        [this, &sight] {
            for (const auto& [element, view] : shown_.views()) {
                _placeView(element, *view, false);
            }
            for (const auto& [element, view] : sight.leaving) {
                _placeView(element, *view, false);
            }
        },
        [weakList, leaving = sight.leaving, completion = std::move(completion)](bool finished) {
            if (const auto list = std::dynamic_pointer_cast<UIListScrollView>(weakList.lock())) {
                list->_takeAway(leaving);
            }
            if (completion) {
                completion(finished);
            }
        });
    _animateOut(removed);
}

void UIListScrollView::_animateOut(
    const std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>>& leaving) {
    if (leaving.empty()) {
        return;
    }
    // Removed views fade to clear while shrinking to half size over the update's duration.
    constexpr CGFloat kLeavingScale = 0.5;
    const std::weak_ptr<NSObject> weakList = weak_from_this();
    UIView::animate(
        kUpdateAnimationDuration, 0, UIViewAnimationOptionNone,
        [&leaving] {
            for (const auto& [element, view] : leaving) {
                view->setAlpha(0);
                view->setTransform(CGAffineTransformMakeScale(kLeavingScale, kLeavingScale));
            }
        },
        [weakList, leaving](bool) {
            for (const auto& [element, view] : leaving) {
                // Whole again before it is kept for reuse.
                UIView::performWithoutAnimation([cell = view.get()] {
                    cell->setAlpha(1);
                    cell->setTransform(CGAffineTransformIdentity);
                });
            }
            if (const auto list = std::dynamic_pointer_cast<UIListScrollView>(weakList.lock())) {
                list->_takeAway(leaving);
            } else {
                for (const auto& [element, view] : leaving) {
                    view->removeFromSuperview();
                }
            }
        });
}

// Each view is removed and then reported as no longer displayed.
void UIListScrollView::_takeAway(
    const std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>>& views) {
    for (const auto& [element, view] : views) {
        view->removeFromSuperview();
        _didEndDisplaying(element, view);
    }
}

// Selection.

void UIListScrollView::_setItemSelected(const NSIndexPath& indexPath, bool selected,
                                        bool animated) {
    // Updates the set and the look of the item's view if it is shown; no delegate hears of it.
    if (selected) {
        selected_.insert(indexPath);
    } else {
        selected_.erase(indexPath);
    }
    if (const auto view = shown_.viewForElement({"", indexPath})) {
        _setViewSelected(*view, selected, animated);
    }
}

std::vector<NSIndexPath> UIListScrollView::_deselectAllBut(const std::optional<NSIndexPath>& kept,
                                                           bool animated) {
    std::vector<NSIndexPath> deselected;
    // Runs over a copy, because _setItemSelected erases from selected_. An empty `kept` equals no
    // path, so everything is deselected.
    for (const NSIndexPath& path : std::set(selected_)) {
        if (path != kept) {
            _setItemSelected(path, false, animated);
            deselected.push_back(path);
        }
    }
    return deselected;
}

// Returns true only when an item was selected. With single selection, or an empty path, any other
// selection is cleared first; no delegate is consulted.
bool UIListScrollView::_selectInCode(const std::optional<NSIndexPath>& indexPath, bool animated) {
    if (!allowsSelection) {
        return false;
    }
    if (!allowsMultipleSelection || !indexPath) {
        _deselectAllBut(indexPath, animated);
    }
    if (!indexPath) {
        return false;
    }
    _setItemSelected(*indexPath, true, animated);
    return true;
}

bool UIListScrollView::_selectByTap(const NSIndexPath& indexPath, const _TapSelection& delegate) {
    if (!allowsSelection) {
        return false;
    }
    // With multiple selection, tapping a selected item deselects it, if the delegate allows.
    if (allowsMultipleSelection && selected_.count(indexPath)) {
        if (!delegate.shouldDeselect(indexPath)) {
            return false;
        }
        _setItemSelected(indexPath, false, true);
        delegate.didDeselect(indexPath);
        return true;
    }
    // willSelect may veto the tap (an empty optional) or redirect it to another path, which is the
    // one then selected.
    const std::optional<NSIndexPath> chosen = delegate.willSelect(indexPath);
    if (!chosen) {
        return false;
    }
    if (!allowsMultipleSelection) {
        // With single selection, each item cleared is reported to the delegate before the new one
        // is selected.
        for (const NSIndexPath& path : _deselectAllBut(*chosen, true)) {
            delegate.didDeselect(path);
        }
    }
    _setItemSelected(*chosen, true, true);
    delegate.didSelect(*chosen);
    return true;
}

void UIListScrollView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    // The recognizer is made once, on the first move into a window.
    if (tapRecognizer_ || !window()) {
        return;
    }
    // A tap on an item selects it, as a touch does on the platform.
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(sharedAs<UIListScrollView>(),
                                                              &UIListScrollView::_handleTap);
    // Touches still reach the views under the tap, so cells keep handling their own.
    tapRecognizer_->cancelsTouchesInView = false;
    addGestureRecognizer(tapRecognizer_);
}

void UIListScrollView::_handleTap(UITapGestureRecognizer* recognizer) {
    const CGPoint point = recognizer->locationInView(this);
    // When _coversItems reports the point, the tap is left to what is there, and nothing is
    // selected.
    if (_coversItems(point)) {
        return;
    }
    if (const auto path = _itemAtPoint(point)) {
        _tapItem(*path);
    }
}
