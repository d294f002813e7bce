/*
 * Gives collection-view tests printable geometry, a cell that counts its reuse, and ListSource.
 * ListSource is one object that serves as both data source and flow-layout delegate; its answers
 * come from plain fields and optional callbacks, and it logs the calls it receives.
 * makeCollectionView connects a view to a ListSource and registers the classes that ListSource
 * dequeues by the identifiers "Cell" and "Header". The two are therefore meant to be used
 * together, or those same identifiers must be registered by hand.
 */
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

// These printers let gtest show rectangles, sizes, points and index paths in failure messages, in
// place of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const CGRect& rect) {
    return out << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", "
               << rect.size.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const CGSize& size) {
    return out << "(" << size.width << ", " << size.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const CGPoint& point) {
    return out << "(" << point.x << ", " << point.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const NSIndexPath& path) {
    return out << path.description();
}

// A cell that counts how it is reused.
class CountingCell : public UICollectionViewCell {
  public:
    using UICollectionViewCell::UICollectionViewCell;
    // Counts the calls to prepareForReuse on this cell.
    int preparedForReuse = 0;
    // What the last set-up showed.
    NSIndexPath shownPath;
    // Calls the base first so its own reset still runs, and only then counts.
    void prepareForReuse() override {
        UICollectionViewCell::prepareForReuse();
        ++preparedForReuse;
    }
};

// Adds nothing to its base; it gives the header and footer registrations in makeCollectionView a
// class of their own.
class CountingHeader : public UICollectionReusableView {
  public:
    using UICollectionReusableView::UICollectionReusableView;
};

// A collection view's data source and flow-layout delegate over a list of item counts, with
// sizes and insets the test may answer, recording what it is asked and told.
class ListSource : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
  public:
    // counts[i] is the number of items in section i, and counts.size() is the number of sections.
    explicit ListSource(std::vector<long> counts) : counts(std::move(counts)) {}

    std::vector<long> counts;
    // A callback left empty makes its delegate method answer std::nullopt, which leaves that value
    // to the layout.
    std::function<std::optional<CGSize>(const NSIndexPath&)> itemSize;
    std::function<std::optional<UIEdgeInsets>(long)> inset;
    std::function<std::optional<CGFloat>(long)> lineSpacing;
    std::function<std::optional<CGSize>(long)> headerSize;
    // Answered by cellForItemAtIndexPath when set (to answer no cell).
    bool answerNoCell = false;
    // Selection and display calls are appended here in the order they arrive, each as the call's
    // name followed by the path's description.
    std::vector<std::string> events;
    // Holds every path a cell was asked for, including paths that answerNoCell turns into a null
    // answer.
    std::vector<NSIndexPath> cellsAsked;
    std::vector<long> headersAsked;
    // When true, shouldSelectItemAtIndexPath answers false, but it still logs the question.
    bool refuseSelection = false;

    long numberOfSectionsInCollectionView(UICollectionView&) override {
        return static_cast<long>(counts.size());
    }
    // section must be a valid index into counts.
    long numberOfItemsInSection(UICollectionView&, long section) override {
        return counts[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 const NSIndexPath& path) override {
        cellsAsked.push_back(path);
        if (answerNoCell) {
            return nullptr;
        }
        // Dequeues by the "Cell" identifier that makeCollectionView registers; the path is stored
        // only when the cell really is a CountingCell.
        auto cell = view.dequeueReusableCellWithReuseIdentifier("Cell", path);
        if (auto counting = std::dynamic_pointer_cast<CountingCell>(cell)) {
            counting->shownPath = path;
        }
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        UICollectionView& view, const std::string& kind, const NSIndexPath& path) override {
        // Headers and footers both arrive here, and only the section is recorded, not the kind.
        headersAsked.push_back(path.section);
        return view.dequeueReusableSupplementaryViewOfKind(kind, "Header", path);
    }

    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 const NSIndexPath& path) override {
        return itemSize ? itemSize(path) : std::nullopt;
    }
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                       long section) override {
        return inset ? inset(section) : std::nullopt;
    }
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                               UICollectionViewLayout&,
                                                               long section) override {
        return lineSpacing ? lineSpacing(section) : std::nullopt;
    }
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&,
                                                          UICollectionViewLayout&,
                                                          long section) override {
        return headerSize ? headerSize(section) : std::nullopt;
    }

    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override {
        events.push_back("shouldSelect " + path.description());
        return !refuseSelection;
    }
    void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override {
        events.push_back("didSelect " + path.description());
    }
    void didDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath& path) override {
        events.push_back("didDeselect " + path.description());
    }
    void willDisplayCell(UICollectionView&, UICollectionViewCell&,
                         const NSIndexPath& path) override {
        events.push_back("willDisplay " + path.description());
    }
    void didEndDisplayingCell(UICollectionView&, UICollectionViewCell&,
                              const NSIndexPath& path) override {
        events.push_back("didEndDisplaying " + path.description());
    }
};

// A collection view of `frame` with a flow layout, `source` as data source and delegate, and
// CountingCell and CountingHeader registered.
inline std::shared_ptr<UICollectionView> makeCollectionView(
    const CGRect& frame, const std::shared_ptr<ListSource>& source,
    std::shared_ptr<UICollectionViewFlowLayout> layout =
        std::make_shared<UICollectionViewFlowLayout>()) {
    // Both supplementary kinds share the "Header" identifier, so the single dequeue in
    // viewForSupplementaryElementOfKind serves headers and footers alike. The default layout
    // argument creates a new flow layout on each call.
    auto view = std::make_shared<UICollectionView>(frame, std::move(layout));
    view->registerClass<CountingCell>("Cell");
    view->registerClass<CountingHeader>(UICollectionElementKindSectionHeader, "Header");
    view->registerClass<CountingHeader>(UICollectionElementKindSectionFooter, "Header");
    view->setDataSource(source);
    view->setDelegate(source);
    return view;
}
