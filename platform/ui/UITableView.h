#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSIndexSet.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIListScrollView.h"
#include "platform/ui/UIReusableViewPool.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"

class UINib;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class UITableViewCellSeparatorStyle { None, SingleLine };

// A row or header height that asks the cell (or view) for its own.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// A scrolling list of rows in sections, one under the other: the table header view, then per
// section its header, its rows and its footer, then the table footer view.
//
// Heights come from the delegate where it answers, else from the table's own values. A row of
// automatic height (UITableViewAutomaticDimension) counts its estimated height until its cell is
// shown, then the cell's fitting height at the table's width (systemLayoutSizeFittingSize), and
// the rows below move. A section's header or footer shows when its height is above 0: in a plain
// table a height of 0 means none, in a grouped table it means the default of 18 points. It shows
// cells only for the rows in sight, like a collection view (see UIListScrollView): made through
// the data source as they come into sight, put aside for reuse as they leave it. Without a count
// of sections from the data source a table has one.
//
// In a plain table a section's header floats: it stays at the top of the visible area while its
// section's rows pass under it, and the section's end pushes it up. Rows are separated by
// hairlines (one device pixel) in separatorColor, inset by separatorInset (a cell's own inset
// wins), none with separatorStyle None; a plain table draws none under a section's last row, a
// grouped one draws that one across the whole width.
class UITableView : public UIListScrollView {
  public:
    static constexpr CGFloat kDefaultRowHeight = 44;
    static constexpr CGFloat kGroupedSectionHeaderHeight = 18;

    explicit UITableView(const CGRect& frame = CGRectZero,
                         UITableViewStyle style = UITableViewStyle::Plain);

    UITableViewStyle style() const { return style_; }

    // Both held weakly. The delegate is also the scroll view's delegate.
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);

    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    // What a row of automatic height counts until it is measured (0: kDefaultRowHeight).
    CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(CGFloat height);

    // Above the first section and below the last, as wide as the table, at their own heights.
    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    UITableViewCellSeparatorStyle separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
    // Nothing: the platform's light grey.
    std::shared_ptr<UIColor> separatorColor;
    UIEdgeInsets separatorInset = {0, 15, 0, 0};

    template <typename Cell>
    void registerClass(const std::string& identifier) {
        static_assert(std::is_base_of_v<UITableViewCell, Cell>);
        cells_.registerFactory(identifier, [identifier] {
            return std::make_shared<Cell>(UITableViewCellStyle::Default, identifier);
        });
    }
    void registerNib(const std::shared_ptr<UINib>& nib, const std::string& identifier);

    // A cell waiting for reuse under the identifier (after prepareForReuse), else a new one,
    // sized to the row. An identifier nothing is registered under is a programming error
    // (logged, std::logic_error); a nib that cannot be loaded, or holds no cell first, gives a
    // plain cell (logged).
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(
        const std::string& identifier, const NSIndexPath& indexPath);

    long numberOfSections();
    // A section out of range is a programming error (logged, std::logic_error).
    long numberOfRowsInSection(long section);

    void reloadData();
    void performBatchUpdates(const std::function<void()>& updates,
                             std::function<void(bool finished)> completion = nullptr);
    // The changes between them go in one update.
    void beginUpdates();
    void endUpdates();
    void insertSections(const NSIndexSet& sections, UITableViewRowAnimation animation);
    void deleteSections(const NSIndexSet& sections, UITableViewRowAnimation animation);
    void reloadSections(const NSIndexSet& sections, UITableViewRowAnimation animation);
    void moveSection(long section, long newSection);
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void moveRowAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& newIndexPath);

    // What is on screen, in index-path order; laid out first.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    // Nothing for a row out of sight.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::shared_ptr<UIView> headerViewForSection(long section);
    std::shared_ptr<UIView> footerViewForSection(long section);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    // In the table's content coordinates; a place out of range is a programming error.
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    CGRect rectForSection(long section);

    // Selection (allowsSelection, allowsMultipleSelection). Selecting or deselecting in code
    // tells the delegate nothing.
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                              UITableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
    // What a finger's tap on a row does: the delegate's willSelect may redirect or refuse it;
    // the row becomes selected (the others deselected with didDeselect, unless multiple
    // selection is allowed) and the delegate hears didSelect; with multiple selection a tap on
    // a selected row deselects it. Answers whether the selection changed.
    bool simulateTapOnRowAtIndexPath(const NSIndexPath& indexPath);

    // None scrolls the least that shows the whole row.
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath,
                                UITableViewScrollPosition scrollPosition, bool animated);

  protected:
    std::optional<long> _askSectionCount() override;
    long _askItemCount(long section) override;
    void _prepareGeometry() override;
    void _invalidateGeometry() override;
    std::vector<UIListElement> _elementsInRect(const CGRect& rect) override;
    std::shared_ptr<UIView> _makeView(const UIListElement& element) override;
    void _placeView(const UIListElement& element, UIView& view, bool appearing) override;
    std::vector<std::pair<UIListElement, _Placer>> _placementsNow() override;
    void _setViewSelected(UIView& view, bool selected, bool animated) override;
    void _willDisplay(const UIListElement& element, UIView& view) override;
    void _didEndDisplaying(const UIListElement& element,
                           const std::shared_ptr<UIView>& view) override;
    std::optional<NSIndexPath> _itemAtPoint(CGPoint point) override {
        return indexPathForRowAtPoint(point);
    }
    bool _coversItems(CGPoint point) override;
    bool _tapItem(const NSIndexPath& indexPath) override {
        return simulateTapOnRowAtIndexPath(indexPath);
    }
    bool _geometryChangedWhileShowing() override;
    const char* _listName() const override { return "table view"; }
    const char* _elementName() const override { return "row"; }

  private:
    struct Section {
        CGFloat top = 0;
        CGFloat header = 0;
        std::vector<CGFloat> rowTops;
        std::vector<CGFloat> rowHeights;
        CGFloat footer = 0;
        CGFloat bottom = 0;
    };

    void _setHeight(CGFloat& member, CGFloat height);
    CGFloat _rowHeight(const NSIndexPath& indexPath, UITableViewDelegate* delegate);
    CGFloat _supplementaryHeight(std::optional<CGFloat> answered, CGFloat own) const;
    // The element's rectangle in the current geometry (a floating header where it floats).
    CGRect _rectOf(const UIListElement& element);
    CGRect _headerRect(const Section& section) const;
    void _placeSeparator(const NSIndexPath& indexPath, UITableViewCell& cell);
    void _setAccessoryView(std::shared_ptr<UIView>& member, std::shared_ptr<UIView> view);

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    CGFloat rowHeight_ = kDefaultRowHeight;
    CGFloat estimatedRowHeight_ = 0;
    CGFloat sectionHeaderHeight_;
    CGFloat sectionFooterHeight_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    UIReusableViewPool cells_;

    std::vector<Section> sections_;
    bool geometryValid_ = false;
    CGFloat geometryWidth_ = 0;
    // Fitting heights of automatic rows, measured as their cells showed.
    std::map<NSIndexPath, CGFloat> measured_;
    bool measuredWhileShowing_ = false;
};
