/*
 * Tests the table view's row layout, headers and footers, selection, scrolling to rows,
 * separators, floating headers, offset settling and batch updates. TableSource serves as both data
 * source and delegate and records the events it sees. Every table dequeues SelfSizingCell, or its
 * subclass, under "Row". The cell's height comes from constraints that wrap a TallView body with
 * 10 points above and below, so with automatic row heights a body of b gives a row of b + 20. The
 * fixture's table is 375 by 200 with one section of 20 rows. Tests change the source's fields,
 * then call reloadData, layoutIfNeeded or advance before checking frames, cells and logged errors.
 */
#include <gmock/gmock.h>

#include <map>
#include <stdexcept>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/ListTesting.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using namespace lumora::test;

using testing::ElementsAre;

// A view as tall as it is told to be, wherever it is laid out.
class TallView : public UIView {
  public:
    CGFloat wanted = 0;
    // The offered width is kept and only the height is fixed, so a cell's fitting height depends
    // on wanted alone.
    CGSize sizeThatFits(CGSize size) const override { return {size.width, wanted}; }
};

// A cell whose content is a TallView pinned 10 points inside the content view's top and bottom.
class SelfSizingCell : public UITableViewCell {
  public:
    SelfSizingCell(UITableViewCellStyle style, const std::string& identifier)
        : UITableViewCell(style, identifier) {
        const auto& content = contentView();
        // Off, so the constraints below are the only thing that places the body.
        body->translatesAutoresizingMaskIntoConstraints = false;
        content->addSubview(body);
        using A = NSLayoutAttribute;
        // Top and bottom margins of 10 and full width: with the default 24-point body this is the
        // 44-point row that several tests expect.
        content->addConstraints({
            NSLayoutConstraint::constraintWithItem(body, A::Top, NSLayoutRelation::Equal, content,
                                                   A::Top, 1, 10),
            NSLayoutConstraint::constraintWithItem(content, A::Bottom, NSLayoutRelation::Equal,
                                                   body, A::Bottom, 1, 10),
            NSLayoutConstraint::constraintWithItem(body, A::Leading, NSLayoutRelation::Equal,
                                                   content, A::Leading, 1, 0),
            NSLayoutConstraint::constraintWithItem(body, A::Trailing, NSLayoutRelation::Equal,
                                                   content, A::Trailing, 1, 0),
        });
    }

    std::shared_ptr<TallView> body = std::make_shared<TallView>();
    std::vector<std::string> selections;

    void setSelected(bool selected, bool animated) override {
        // The base class runs first; selections then holds every call in order, animated or not.
        UITableViewCell::setSelected(selected, animated);
        selections.push_back(std::string(selected ? "selected" : "deselected") +
                             (animated ? " animated" : ""));
    }
};

// Rows of a given body height each; sections and headers as the test sets them.
class TableSource : public UITableViewDataSource, public UITableViewDelegate {
  public:
    // One entry per section; numberOfRowsInSection indexes it directly, so it must be at least as
    // long as the section count the table is given.
    std::vector<long> rows = {20};
    // Rows missing here get a 24-point body, which makes a 44-point row.
    std::map<NSIndexPath, CGFloat> bodyHeights;
    // Unset, the data source base class answers, and the first test shows that to be one section.
    std::optional<long> sections;
    // Unset, every section answers nullopt and the table's own header height applies.
    std::function<std::optional<CGFloat>(long)> headerHeight;
    // Unset, every tap is accepted as it is; a function may return another path to move the
    // selection, or nullopt to refuse it.
    std::function<std::optional<NSIndexPath>(const NSIndexPath&)> redirect;
    std::vector<std::string> events;
    std::vector<long> headersMade;
    std::optional<UIEdgeInsets> cellSeparatorInset;

    long numberOfSectionsInTableView(UITableView& table) override {
        return sections ? *sections : UITableViewDataSource::numberOfSectionsInTableView(table);
    }
    long numberOfRowsInSection(UITableView&, long section) override {
        return rows[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        // The static_pointer_cast holds only because every table here registers SelfSizingCell or
        // FixedChainCell under "Row".
        auto cell = std::static_pointer_cast<SelfSizingCell>(
            table.dequeueReusableCellWithIdentifier("Row", path));
        // The width is read at dequeue time, before this set-up; the first test expects the
        // table's full 375.
        events.push_back("cell " + path.description() + " " +
                         std::to_string(int(cell->frame().size.width)));
        const auto height = bodyHeights.find(path);
        cell->body->wanted = height == bodyHeights.end() ? 24 : height->second;
        // nullopt leaves the table's inset in force for this cell.
        cell->separatorInset = cellSeparatorInset;
        return cell;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override {
        return headerHeight ? headerHeight(section) : std::nullopt;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override {
        headersMade.push_back(section);
        // The 59-point height is not what the table shows: the header test finds each frame at the
        // height heightForHeaderInSection returned.
        auto header = std::make_shared<UIView>(CGRectMake(0, 0, 375, 59));
        header->tag = section;
        return header;
    }
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&,
                                                        const NSIndexPath& path) override {
        events.push_back("willSelect " + path.description());
        return redirect ? redirect(path) : path;
    }
    void didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override {
        events.push_back("didSelect " + path.description());
        // Deselecting inside didSelect gives the cell its final "deselected animated" and leaves
        // no selected row.
        table.deselectRowAtIndexPath(path, true);
    }
};

class UITableViewTest : public UITest {
  protected:
    UITableViewTest() {
        table->registerClass<SelfSizingCell>("Row");
        table->setDataSource(source);
        table->setDelegate(source);
    }

    std::shared_ptr<TableSource> source = std::make_shared<TableSource>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 200));
};

TEST_F(UITableViewTest, OneSectionByDefaultAndCellsOnlyForRowsInSight) {
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    std::vector<long> rows;
    for (const auto& path : table->indexPathsForVisibleRows()) {
        rows.push_back(path.row());
    }
    // 44-point rows: 0 to 4 meet the first 200 points.
    EXPECT_THAT(rows, ElementsAre(0, 1, 2, 3, 4));
    // 20 rows of 44 make 880 points of content.
    EXPECT_EQ(table->contentSize(), CGSizeMake(375, 20 * 44));
    // Set-up sees the row's width.
    EXPECT_EQ(source->events.front(), "cell {0, 0} 375");
    // Row 10 starts at 440, far below the 200-point view, so it has no cell.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 10}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame(), CGRectMake(0, 88, 375, 44));
}

TEST_F(UITableViewTest, AutomaticRowsTakeTheirCellsFittingHeightAsTheyShow) {
    source->bodyHeights = {{{0, 0}, 30}, {{0, 1}, 80}, {{0, 2}, 130}};
    table->setRowHeight(UITableViewAutomaticDimension);
    table->setEstimatedRowHeight(60);
    table->layoutIfNeeded();

    // The rows in sight are measured (body + 10 above and below). Row 3 was in sight while the
    // rows above still counted their estimates, so it is measured too (a 24-point body: 44);
    // the rest count 60.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), CGRectMake(0, 0, 375, 50));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRectMake(0, 50, 375, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), CGRectMake(0, 150, 375, 150));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame(), CGRectMake(0, 150, 375, 150));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), CGRectMake(0, 300, 375, 44));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), CGRectMake(0, 344, 375, 60));
    // The three measured rows of 50, 100 and 150, plus row 3 at 44, make 344; each of the other 16
    // rows counts 60.
    EXPECT_EQ(table->contentSize().height, 344 + 16 * 60);

    // Scrolled into sight, the next rows are measured as they show.
    table->setContentOffset({0, 300});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->frame(), CGRectMake(0, 344, 375, 44));
    // With the view showing 300 to 500, row 4 at 344 measures 44, so rows 5, 6 and 7 start at 388,
    // 432 and 476; row 8 would start at 520, outside that band, and keeps its estimate.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 7}), CGRectMake(0, 476, 375, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 8}).size.height, 60);
}

// A self-sizing cell whose body has a fixed height: a chain of 10 + 24 + 10 points.
class FixedChainCell : public SelfSizingCell {
  public:
    FixedChainCell(UITableViewCellStyle style, const std::string& identifier)
        : SelfSizingCell(style, identifier) {
        body->addConstraint(NSLayoutConstraint::constraintWithItem(
            body, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
            NSLayoutAttribute::NotAnAttribute, 1, 24));
    }
};

// Measured from an estimate it does not fit, the chain holds: nothing is given up on the way.
TEST_F(UITableViewTest, ARowOfFixedHeightsIsMeasuredWithoutBreakingThem) {
    // Captures the log so the test can check that no constraint conflict was reported.
    LogCapture log;
    table->registerClass<FixedChainCell>("Row");
    table->setRowHeight(UITableViewAutomaticDimension);
    // The 30-point estimate is shorter than the 44-point chain, so measuring starts from a height
    // the constraints cannot meet.
    table->setEstimatedRowHeight(30);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), CGRectMake(0, 0, 375, 44));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->contentView()->subviews().front()->frame(),
              CGRectMake(0, 10, 375, 24));
    EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("cannot all hold")));
}

TEST_F(UITableViewTest, HeadersShowAtTheirHeightsAsTheStyleReadsThem) {
    source->sections = 3;
    source->rows = {1, 1, 1};
    source->headerHeight = [](long section) -> std::optional<CGFloat> {
        // Section 1 returns 0, which the two styles read differently.
        return section == 1 ? 0.0 : 57.0;
    };
    table->reloadData();
    table->layoutIfNeeded();
    // Plain: a height of 0 means no header, and no header view is asked for.
    EXPECT_THAT(source->headersMade, ElementsAre(0, 2));
    EXPECT_EQ(table->headerViewForSection(0)->frame(), CGRectMake(0, 0, 375, 57));
    EXPECT_FALSE(table->headerViewForSection(1));
    // Plain: section 0 takes 57 + 44 = 101 points, section 1 has no header so its row starts right
    // there, and section 2's header follows at 101 + 44 = 145.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), CGRectMake(0, 101, 375, 44));
    EXPECT_EQ(table->headerViewForSection(2)->frame(), CGRectMake(0, 145, 375, 57));

    auto grouped =
        std::make_shared<UITableView>(CGRectMake(0, 0, 375, 400), UITableViewStyle::Grouped);
    grouped->registerClass<SelfSizingCell>("Row");
    grouped->setDataSource(source);
    grouped->setDelegate(source);
    // Grouped: a height of 0 is the default height.
    EXPECT_EQ(grouped->rectForSection(1), CGRectMake(0, 57 + 44 + 18, 375,
                                                     UITableView::kGroupedSectionHeaderHeight + 44 +
                                                         UITableView::kGroupedSectionHeaderHeight));
}

TEST_F(UITableViewTest, TableHeaderAndFooterViewsFrameTheSections) {
    table->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 30)));
    table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    source->rows = {2};
    table->reloadData();
    table->layoutIfNeeded();
    // The header keeps its own 30-point height but takes the table's width; rows follow at 30 and
    // 74, and the zero-height footer sits at 30 + 2 * 44 = 118, where the content ends.
    EXPECT_EQ(table->tableHeaderView()->frame(), CGRectMake(0, 0, 375, 30));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), CGRectMake(0, 30, 375, 44));
    EXPECT_EQ(table->tableFooterView()->frame(), CGRectMake(0, 118, 375, 0));
    EXPECT_EQ(table->contentSize(), CGSizeMake(375, 118));
}

TEST_F(UITableViewTest, ATapGoesThroughWillSelectAndTheDelegateMayDeselectAnimated) {
    table->layoutIfNeeded();
    EXPECT_TRUE(table->simulateTapOnRowAtIndexPath({0, 1}));
    EXPECT_THAT(source->events, testing::IsSupersetOf({"willSelect {0, 1}", "didSelect {0, 1}"}));
    const auto cell =
        std::static_pointer_cast<SelfSizingCell>(table->cellForRowAtIndexPath({0, 1}));
    // An unanimated deselection comes first, then the tap's animated selection, then the
    // delegate's animated deselection.
    EXPECT_THAT(cell->selections,
                ElementsAre("deselected", "selected animated", "deselected animated"));
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // willSelect may send the tap to another row, or refuse it.
    source->events.clear();
    source->redirect = [](const NSIndexPath& path) -> std::optional<NSIndexPath> {
        return path.row() == 0 ? std::nullopt : std::optional(NSIndexPath{0, 3});
    };
    // Row 0 is refused, so the tap reports false and no didSelect follows; row 2 is sent to row 3,
    // which is the row didSelect sees.
    EXPECT_FALSE(table->simulateTapOnRowAtIndexPath({0, 0}));
    EXPECT_TRUE(table->simulateTapOnRowAtIndexPath({0, 2}));
    EXPECT_THAT(source->events,
                ElementsAre("willSelect {0, 0}", "willSelect {0, 2}", "didSelect {0, 3}"));

    // Selecting in code leaves row 4 selected, so the delegate's didSelect, which would deselect
    // it, is not reached.
    table->selectRowAtIndexPath(NSIndexPath{0, 4}, false, UITableViewScrollPosition::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(4, 0));
}

TEST_F(UITableViewTest, ScrollsToRowsAndRefusesRowsThatDoNotExist) {
    // Top puts row 10's top, 10 * 44 = 440, at the view's top.
    table->scrollToRowAtIndexPath({0, 10}, UITableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 440));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 10}));
    // None moves the least that shows the row: here, up to it.
    table->scrollToRowAtIndexPath({0, 2}, UITableViewScrollPosition::None, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 88));
    // Middle would centre row 19 at 836 + 22 - 100 = 758, but the offset is held to the content's
    // end, 880 - 200 = 680.
    table->scrollToRowAtIndexPath({0, 19}, UITableViewScrollPosition::Middle, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 680));

    LogCapture log;
    // Rows run from 0 to 19, so row 20 throws instead of scrolling.
    EXPECT_THROW(table->scrollToRowAtIndexPath({0, 20}, UITableViewScrollPosition::Top, false),
                 std::logic_error);
    // With no sections at all, asking for section 0's rows is a programming error.
    source->sections = 0;
    table->reloadData();
    EXPECT_THROW(table->numberOfRowsInSection(0), std::logic_error);
    EXPECT_THAT(log.text(), testing::HasSubstr("section 0 is out of range: the table view has 0"));
}

TEST_F(UITableViewTest, SeparatorsAreHairlinesUnderEveryRowButThoseEndingAPlainSection) {
    source->sections = 2;
    source->rows = {3, 2};
    // At 400 points tall, the table shows all five rows, 220 points, with their cells.
    table->setFrame(CGRectMake(0, 0, 375, 400));
    table->separatorColor = UIColor::redColor();
    table->separatorInset = {0, 20, 0, 8};
    table->reloadData();
    table->layoutIfNeeded();
    const auto separatorOf = [&](const NSIndexPath& path) {
        return table->cellForRowAtIndexPath(path)->_separatorView();
    };

    const auto line = separatorOf({0, 0});
    ASSERT_TRUE(line);
    // One device pixel at the phone's scale of 2, along the row's bottom, inset from its sides.
    EXPECT_EQ(line->frame(), CGRectMake(20, 43.5, 375 - 28, 0.5));
    EXPECT_TRUE(line->backgroundColor()->isEqual(*UIColor::redColor()));
    // Over the cell's content.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->subviews().back(), line);
    // Each row except the last of its section has a line: rows 0 and 1 of section 0 and row 0 of
    // section 1.
    EXPECT_TRUE(separatorOf({0, 1}));
    EXPECT_FALSE(separatorOf({0, 2}));
    EXPECT_TRUE(separatorOf({1, 0}));
    EXPECT_FALSE(separatorOf({1, 1}));

    // A row inserted after the last one gives the old last row its line.
    source->rows = {4, 2};
    // Only the source's count and the insert change; the old row 2 is no longer last, so after
    // advance it has a line and the new row 3 has none.
    table->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(3, 0)},
                                  UITableViewRowAnimation::None);
    advance(1);
    EXPECT_TRUE(separatorOf({0, 2}));
    EXPECT_FALSE(separatorOf({0, 3}));

    // A cell's own inset wins over the table's.
    source->cellSeparatorInset = UIEdgeInsets{0, 4, 0, 0};
    table->reloadData();
    table->layoutIfNeeded();
    // The cell's left inset of 4 replaces the table's 20.
    EXPECT_EQ(separatorOf({1, 0})->frame().origin.x, 4);

    // With the style set to None, no visible cell keeps a line.
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->reloadData();
    table->layoutIfNeeded();
    for (const auto& cell : table->visibleCells()) {
        EXPECT_FALSE(cell->_separatorView());
    }
}

TEST_F(UITableViewTest, AGroupedTableDrawsTheLastRowsLineAcrossTheWholeWidth) {
    auto grouped =
        std::make_shared<UITableView>(CGRectMake(0, 0, 375, 400), UITableViewStyle::Grouped);
    grouped->registerClass<SelfSizingCell>("Row");
    source->rows = {2};
    grouped->setDataSource(source);
    grouped->setDelegate(source);
    grouped->layoutIfNeeded();
    // A row that is not last keeps an inset line starting at x 15, while the last row's line spans
    // all 375 points from 0.
    EXPECT_EQ(grouped->cellForRowAtIndexPath({0, 0})->_separatorView()->frame().origin.x, 15);
    EXPECT_EQ(grouped->cellForRowAtIndexPath({0, 1})->_separatorView()->frame(),
              CGRectMake(0, 43.5, 375, 0.5));
}

TEST_F(UITableViewTest, PlainHeadersFloatAtTheTopWhileTheirSectionIsInSight) {
    const auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 200));
    window->addSubview(table);
    source->sections = 2;
    source->rows = {10, 10};
    source->headerHeight = [](long) -> std::optional<CGFloat> { return 30.0; };
    table->reloadData();
    // Section 0: its header at 0, rows 30 to 470; section 1: its header at 470.
    struct Case {
        CGFloat offset;
        std::optional<CGRect> header0;
        std::optional<CGRect> header1;
    };
    // Frames are in the table's content coordinates, so a floating header's y equals the offset;
    // at 450, section 0 ends at 470, so its header can sit no lower than 470 - 30 = 440.
    const std::vector<Case> cases = {
        {0, CGRectMake(0, 0, 375, 30), std::nullopt},
        {100, CGRectMake(0, 100, 375, 30), std::nullopt},
        // The section's end pushes its header up; the next one comes in its place.
        {450, CGRectMake(0, 440, 375, 30), CGRectMake(0, 470, 375, 30)},
        {600, std::nullopt, CGRectMake(0, 600, 375, 30)},
        // Pulled past the top, the first header stays in its place.
        {-40, CGRectMake(0, 0, 375, 30), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Each offset is set directly, with no drag and no time passing, and the header frames are
        // read straight after.
        table->setContentOffset({0, c.offset});
        const auto header0 = table->headerViewForSection(0);
        const auto header1 = table->headerViewForSection(1);
        EXPECT_EQ(header0 ? std::optional(header0->frame()) : std::nullopt, c.header0);
        EXPECT_EQ(header1 ? std::optional(header1->frame()) : std::nullopt, c.header1);
    }
    // In front of the rows passing under it, and a tap on it selects none of them.
    table->setContentOffset({0, 600});
    const auto header = table->headerViewForSection(1);
    // The floating header is the table's last subview, so it is drawn in front of the cells.
    EXPECT_EQ(table->subviews().back(), header);
    source->events.clear();
    // At offset 600, y 610 falls in the header's 600 to 630 band; y 640 falls through to section
    // 1's rows, which start at 500, and 140 points down is row 3.
    table->gestureRecognizers().front()->recognize({10, 610});
    EXPECT_THAT(source->events, testing::IsEmpty());
    table->gestureRecognizers().front()->recognize({10, 640});
    EXPECT_THAT(source->events, testing::Contains("didSelect {1, 3}"));

    // Scrolled to the top, a row comes below its section's header rather than under it.
    table->scrollToRowAtIndexPath({1, 2}, UITableViewScrollPosition::Top, false);
    // Row 2 of section 1 starts at 470 + 30 + 88 = 588; Top leaves 30 points for the floating
    // header, so the offset is 558.
    EXPECT_EQ(table->contentOffset().y, 470 + 30 + 2 * 44 - 30);
    table->scrollToRowAtIndexPath({0, 0}, UITableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 0);
    table->scrollToRowAtIndexPath({1, 0}, UITableViewScrollPosition::None, false);
    // None scrolls just far enough for row 0 of section 1, which ends at 544, to meet the view's
    // bottom: 544 - 200 = 344.
    EXPECT_EQ(table->contentOffset().y, 470 + 30 + 44 - 200);

    // A grouped table's headers scroll with their rows.
    auto grouped =
        std::make_shared<UITableView>(CGRectMake(0, 0, 375, 200), UITableViewStyle::Grouped);
    grouped->registerClass<SelfSizingCell>("Row");
    grouped->setDataSource(source);
    grouped->setDelegate(source);
    grouped->setContentOffset({0, 10});
    // At offset 10 the grouped header stays at 0 instead of following the offset.
    EXPECT_EQ(grouped->headerViewForSection(0)->frame(), CGRectMake(0, 0, 375, 30));
    window->setHidden(true);
}

TEST_F(UITableViewTest, WhenTheContentShrinksTheOffsetSettlesWithinItAtTheNextLayout) {
    // Starting at 600 in 880 points of content; after the reload only 264 points remain, and the
    // layout pulls the offset back to 264 - 200 = 64.
    table->setContentOffset({0, 600});
    table->layoutIfNeeded();
    source->rows = {6};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 600) << "not before the layout";
    table->layoutIfNeeded();
    // 6 rows of 44: the content's end at the view's.
    EXPECT_EQ(table->contentOffset().y, 6 * 44 - 200);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5}));

    // The bottom inset counts; shorter than the view, the content starts at the top.
    table->contentInset = {0, 0, 100, 0};
    table->setContentOffset({0, 600});
    source->rows = {5};
    table->reloadData();
    table->layoutIfNeeded();
    // With 100 points of bottom inset the content ends at 5 * 44 + 100 = 320, so the offset
    // settles at 120.
    EXPECT_EQ(table->contentOffset().y, 5 * 44 + 100 - 200);
    source->rows = {1};
    table->reloadData();
    table->layoutIfNeeded();
    // 44 + 100 is less than the view's 200, so the offset goes to the lowest value, 0.
    EXPECT_EQ(table->contentOffset().y, 0);

    // While a finger holds the content it stays where the finger put it; the drag's end brings
    // it back.
    table->contentInset = {};
    source->rows = {20};
    table->reloadData();
    table->setContentOffset({0, 600});
    table->layoutIfNeeded();
    ASSERT_TRUE(table->simulateDrag({0, -10}));
    advance(UIScrollView::kFrameInterval * 2);
    source->rows = {6};
    table->reloadData();
    table->layoutIfNeeded();
    // While the drag holds the content, shrinking it leaves the offset above 600, where the finger
    // moved it.
    EXPECT_GT(table->contentOffset().y, 600);
    advance(2);
    table->layoutIfNeeded();
    // Once the drag is over, the next layout pulls the offset to 64.
    EXPECT_EQ(table->contentOffset().y, 6 * 44 - 200);
}

TEST_F(UITableViewTest, UpdatesBetweenBeginAndEndAreCheckedTogether) {
    table->layoutIfNeeded();
    table->beginUpdates();
    source->rows = {21};
    // The source's count changes before the insert and endUpdates checks the two together; the new
    // row 0 pushes the old first row down to row 1 at 44.
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Automatic);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame(), CGRectMake(0, 44, 375, 44));

    LogCapture log;
    table->beginUpdates();
    // The source still reports 21 rows, which does not match this delete, so endUpdates throws,
    // logs the mismatch, and the table keeps counting 21 rows.
    table->deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Fade);
    EXPECT_THROW(table->endUpdates(), std::logic_error);
    EXPECT_THAT(log.text(), testing::HasSubstr("invalid number of rows in section 0"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);
}

}  // namespace
