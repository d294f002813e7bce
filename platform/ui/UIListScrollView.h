#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UIListUpdate.h"
#include "platform/ui/UIListViews.h"
#include "platform/ui/UIScrollView.h"

class UITapGestureRecognizer;

// What collection and table views share: the counts of sections and items they keep (read from
// the data source at the first layout after a reload), the views shown for the elements in
// sight (made as they come into sight, put aside for reuse as they leave it), updates checked
// against the counts and animated, the set of selected items and the tap that selects one.
// Subclasses say where elements go, make and place their views and talk to their delegates.
class UIListScrollView : public UIScrollView {
  public:
    static constexpr double kUpdateAnimationDuration = 0.3;

    using UIScrollView::UIScrollView;

    // Whether a tap selects an item, and whether several may be selected.
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    void didMoveToWindow() override;

  protected:
    // The list's own counts (read from the data source when out of date).
    long _numberOfSections();
    // A section out of range is a programming error (logged, std::logic_error).
    long _numberOfItemsInSection(long section);
    // Drops every view and the selection; counts are read again at the next layout.
    void _reloadData();

    // The changes `updates` makes go in one update; `completion` runs when its animation ends.
    void _performBatchUpdates(const std::function<void()>& updates,
                              std::function<void(bool)> completion);
    // The changes between them go in one update (they nest: the outermost pair counts).
    void _beginBatch();
    void _endBatch(std::function<void(bool)> completion);
    // One change: part of the batch being gathered, else an update of its own.
    void _update(const std::function<void(UIListUpdate&)>& change);

    // The view shown for an element (laid out first); nothing when out of sight.
    std::shared_ptr<UIView> _visibleView(const UIListElement& element);
    std::vector<NSIndexPath> _visibleItems();
    std::optional<UIListElement> _elementOfVisibleView(const UIView& view);

    const std::set<NSIndexPath>& _selectedItems() const { return selected_; }
    // Marks the item (and its cell, when shown) selected or not.
    void _setItemSelected(const NSIndexPath& indexPath, bool selected, bool animated);
    // Selection in code: selects the item (deselecting the others unless several may be
    // selected; nothing deselects them all). Answers whether the item is now selected.
    bool _selectInCode(const std::optional<NSIndexPath>& indexPath, bool animated);
    // What the delegate says about a tap's selection.
    struct _TapSelection {
        // The item the tap selects instead (nothing: none).
        std::function<std::optional<NSIndexPath>(const NSIndexPath&)> willSelect;
        std::function<bool(const NSIndexPath&)> shouldDeselect;
        std::function<void(const NSIndexPath&)> didSelect;
        std::function<void(const NSIndexPath&)> didDeselect;
    };
    // A finger's tap on an item: with multiple selection a tap on a selected item deselects it;
    // otherwise the item the delegate agrees to is selected, the others deselected unless
    // several may be. Answers whether the selection changed.
    bool _selectByTap(const NSIndexPath& indexPath, const _TapSelection& delegate);

    // What subclasses provide.
    // The data source's counts; no sections without a data source.
    virtual std::optional<long> _askSectionCount() = 0;
    virtual long _askItemCount(long section) = 0;
    // Brings the geometry up to date for the current counts and bounds (and the content size).
    virtual void _prepareGeometry() = 0;
    // The geometry is computed again before its next use.
    virtual void _invalidateGeometry() = 0;
    virtual std::vector<UIListElement> _elementsInRect(const CGRect& rect) = 0;
    // A view for the element from the data source; none is a programming error.
    virtual std::shared_ptr<UIView> _makeView(const UIListElement& element) = 0;
    // Places a shown view; `appearing`: a new view of an item an update brings.
    virtual void _placeView(const UIListElement& element, UIView& view, bool appearing) = 0;
    // Places a view as an element is placed now, to be done later (once the geometry changed).
    using _Placer = std::function<void(UIView&)>;
    // Where every element is placed by the geometry as last worked out; nothing when it is out
    // of date (working it out then would ask the data source, already changed by an update,
    // about the elements before it).
    virtual std::vector<std::pair<UIListElement, _Placer>> _placementsNow() = 0;
    virtual void _setViewSelected(UIView& view, bool selected, bool animated) = 0;
    virtual void _willDisplay(const UIListElement& element, UIView& view) = 0;
    // After a view left the list: tell the delegate, keep it for reuse.
    virtual void _didEndDisplaying(const UIListElement& element,
                                   const std::shared_ptr<UIView>& view) = 0;
    virtual std::optional<NSIndexPath> _itemAtPoint(CGPoint point) = 0;
    // Whether a view over the items (a floating header) takes a tap at the point.
    virtual bool _coversItems(CGPoint /*point*/) { return false; }
    // A finger's tap on an item.
    virtual bool _tapItem(const NSIndexPath& indexPath) = 0;
    // Whether placing views changed the geometry (measured heights), so sight must be worked
    // out again.
    virtual bool _geometryChangedWhileShowing() { return false; }
    // "collection view" / "table view", "item" / "row", for messages.
    virtual const char* _listName() const = 0;
    virtual const char* _elementName() const = 0;

    void _contentOffsetDidChange() override { _tile(); }
    void _layoutContent() override { _tile(); }
    // Shows what is in sight.
    void _tile() { _tile(nullptr); }

  private:
    // What showing what is in sight during an update works with: the items it brings, where
    // the elements it keeps were before it (those coming into sight start there), and the views
    // it takes out of sight (they move to their places with the others before they go).
    struct _UpdateSight {
        const std::set<NSIndexPath>& appearing;
        std::map<UIListElement, _Placer> before;
        std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>> leaving;
    };

    void _tile(_UpdateSight* update);
    std::vector<long> _readCounts();
    // Deselects every item but `kept`, answering those deselected.
    std::vector<NSIndexPath> _deselectAllBut(const std::optional<NSIndexPath>& kept, bool animated);
    UIListViews::Hooks _hooks(_UpdateSight* update);
    void _applyUpdate(const UIListUpdate& update, std::function<void(bool)> completion);
    // Fades and shrinks the views an update removed, then takes them away.
    void _animateOut(const std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>>& leaving);
    // Takes views no longer shown out of the list: their end of display is told and they are
    // kept for reuse.
    void _takeAway(const std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>>& views);
    void _handleTap(UITapGestureRecognizer* recognizer);

    UIListViews shown_;
    std::vector<long> counts_;
    bool countsLoaded_ = false;
    std::set<NSIndexPath> selected_;
    // The update being gathered by a batch, and how deep the batches nest.
    std::optional<UIListUpdate> batch_;
    int batchDepth_ = 0;
    std::vector<std::function<void(bool)>> batchCompletions_;
    bool tiling_ = false;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
};
