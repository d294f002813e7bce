#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/NSIndexSet.h"
#include "platform/ui/UICollectionReusableView.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UICollectionViewLayout.h"
#include "platform/ui/UIListScrollView.h"
#include "platform/ui/UIReusableViewPool.h"

class UINib;

enum UICollectionViewScrollPosition : unsigned {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1u << 0,
    UICollectionViewScrollPositionCenteredVertically = 1u << 1,
    UICollectionViewScrollPositionBottom = 1u << 2,
    UICollectionViewScrollPositionLeft = 1u << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1u << 4,
    UICollectionViewScrollPositionRight = 1u << 5,
};

// A scrolling list of items in sections, placed by its layout and supplied by its data source.
//
// It shows cells (and supplementary views) only for the elements its layout places within its
// bounds at the current offset: it asks the data source for each as it comes into sight (with
// will-display) and puts each that leaves sight aside for reuse (with did-end-displaying). It
// keeps its own counts of sections and items, read from the data source at the first layout
// after reloadData; updates (insert, delete, reload, move) check the data source's new counts
// against them as the platform does, and animate over kUpdateAnimationDuration, appearing items
// starting from the layout's initial attributes. Its queries of what is visible lay out first.
class UICollectionView : public UIListScrollView {
  public:
    UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);

    // Both held weakly. The delegate is also the scroll view's delegate.
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource);
    std::shared_ptr<UICollectionViewDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate);

    // Behind the content, filling the bounds (it does not scroll).
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Registration under reuse identifiers; a later one replaces an earlier one.
    template <typename Cell>
    void registerClass(const std::string& identifier) {
        static_assert(std::is_base_of_v<UICollectionViewCell, Cell>);
        cells_.registerFactory(identifier, [] { return std::make_shared<Cell>(); });
    }
    template <typename View>
    void registerClass(const std::string& kind, const std::string& identifier) {
        static_assert(std::is_base_of_v<UICollectionReusableView, View>);
        supplementaries_.registerFactory(_supplementaryKey(kind, identifier),
                                         [] { return std::make_shared<View>(); });
    }
    void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);
    void registerNib(const std::shared_ptr<UINib>& nib, const std::string& kind,
                     const std::string& identifier);

    // A cell waiting for reuse under the identifier (after prepareForReuse), else a new one. An
    // identifier nothing is registered under is a programming error (logged, std::logic_error);
    // a nib that cannot be loaded, or holds no cell first, gives a plain cell (logged).
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(
        const std::string& kind, const std::string& identifier, const NSIndexPath& indexPath);

    // The collection view's own counts (read from the data source when they are out of date).
    // A section out of range is a programming error (logged, std::logic_error).
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // Drops every cell and the selection; the counts are read again at the next layout.
    void reloadData();
    // The changes made in `updates` go in one update; `completion` runs when its animation ends.
    // Updates made outside such a block are each an update of their own.
    void performBatchUpdates(const std::function<void()>& updates,
                             std::function<void(bool finished)> completion = nullptr);
    void insertSections(const NSIndexSet& sections);
    void deleteSections(const NSIndexSet& sections);
    void reloadSections(const NSIndexSet& sections);
    void moveSection(long section, long newSection);
    void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void moveItemAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& newIndexPath);

    // What is on screen, in index-path order; laid out first.
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    // Nothing for an item out of sight.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(
        const std::string& kind, const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell);
    // The item whose frame holds `point` (in the collection view's coordinates).
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const NSIndexPath& indexPath);

    // Selection (allowsSelection, allowsMultipleSelection). Selecting or deselecting in code
    // tells the delegate nothing.
    std::vector<NSIndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                               UICollectionViewScrollPosition scrollPosition);
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);
    // What a finger's tap on an item does: with the delegate's consent (should select) the item
    // becomes selected (the others deselected, unless multiple selection is allowed) and the
    // delegate hears didSelect; with multiple selection a tap on a selected item deselects it
    // (should/did deselect). Answers whether the selection changed. A tap on a cell (any view
    // in it without a recognizer of its own) of a collection view in a window comes here.
    bool simulateTapOnItemAtIndexPath(const NSIndexPath& indexPath);

    // Scrolls so that the item sits at `scrollPosition` (nothing on an axis the position does
    // not name), within the offset's range.
    void scrollToItemAtIndexPath(const NSIndexPath& indexPath,
                                 UICollectionViewScrollPosition scrollPosition, bool animated);

    void layoutSubviews() override;

  protected:
    CGPoint _targetContentOffset(CGPoint proposed, CGPoint velocity) override;
    std::optional<long> _askSectionCount() override;
    long _askItemCount(long section) override;
    void _prepareGeometry() override;
    void _invalidateGeometry() override { layout_->invalidateLayout(); }
    std::vector<UIListElement> _elementsInRect(const CGRect& rect) override;
    std::shared_ptr<UIView> _makeView(const UIListElement& element) override;
    void _placeView(const UIListElement& element, UIView& view, bool appearing) override;
    std::vector<std::pair<UIListElement, _Placer>> _placementsNow() override;
    void _setViewSelected(UIView& view, bool selected, bool animated) override;
    void _willDisplay(const UIListElement& element, UIView& view) override;
    void _didEndDisplaying(const UIListElement& element,
                           const std::shared_ptr<UIView>& view) override;
    std::optional<NSIndexPath> _itemAtPoint(CGPoint point) override {
        return indexPathForItemAtPoint(point);
    }
    bool _tapItem(const NSIndexPath& indexPath) override {
        return simulateTapOnItemAtIndexPath(indexPath);
    }
    const char* _listName() const override { return "collection view"; }
    const char* _elementName() const override { return "item"; }

  private:
    static std::string _supplementaryKey(const std::string& kind, const std::string& identifier);
    std::shared_ptr<UICollectionViewLayoutAttributes> _attributesOf(const UIListElement& element);
    // The element the attributes place; nothing for a decoration.
    static std::optional<UIListElement> _elementOf(
        const UICollectionViewLayoutAttributes& attributes);
    void _place(UIView& view, const UICollectionViewLayoutAttributes& attributes);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::shared_ptr<UIView> backgroundView_;
    UIReusableViewPool cells_;
    UIReusableViewPool supplementaries_;
    // The bounds the layout was last prepared for.
    CGRect preparedBounds_;
};
