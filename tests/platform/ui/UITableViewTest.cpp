#include <gmock/gmock.h>

#include <map>
#include <stdexcept>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UITableView.h"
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
    CGSize sizeThatFits(CGSize size) const override { return {size.width, wanted}; }
};

// A cell whose content is a TallView pinned 10 points inside the content view's top and bottom.
class SelfSizingCell : public UITableViewCell {
  public:
    SelfSizingCell(UITableViewCellStyle style, const std::string& identifier)
        : UITableViewCell(style, identifier) {
        const auto& content = contentView();
        body->translatesAutoresizingMaskIntoConstraints = false;
        content->addSubview(body);
        using A = NSLayoutAttribute;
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
        UITableViewCell::setSelected(selected, animated);
        selections.push_back(std::string(selected ? "selected" : "deselected") +
                             (animated ? " animated" : ""));
    }
};

// Rows of a given body height each; sections and headers as the test sets them.
class TableSource : public UITableViewDataSource, public UITableViewDelegate {
  public:
    std::vector<long> rows = {20};
    std::map<NSIndexPath, CGFloat> bodyHeights;
    std::optional<long> sections;
    std::function<std::optional<CGFloat>(long)> headerHeight;
    std::function<std::optional<NSIndexPath>(const NSIndexPath&)> redirect;
    std::vector<std::string> events;
    std::vector<long> headersMade;

    long numberOfSectionsInTableView(UITableView& table) override {
        return sections ? *sections : UITableViewDataSource::numberOfSectionsInTableView(table);
    }
    long numberOfRowsInSection(UITableView&, long section) override {
        return rows[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& path) override {
        auto cell = std::static_pointer_cast<SelfSizingCell>(
            table.dequeueReusableCellWithIdentifier("Row", path));
        events.push_back("cell " + path.description() + " " +
                         std::to_string(int(cell->frame().size.width)));
        const auto height = bodyHeights.find(path);
        cell->body->wanted = height == bodyHeights.end() ? 24 : height->second;
        return cell;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override {
        return headerHeight ? headerHeight(section) : std::nullopt;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override {
        headersMade.push_back(section);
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
    EXPECT_EQ(table->contentSize(), CGSizeMake(375, 20 * 44));
    // Set-up sees the row's width.
    EXPECT_EQ(source->events.front(), "cell {0, 0} 375");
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
    EXPECT_EQ(table->contentSize().height, 344 + 16 * 60);

    // Scrolled into sight, the next rows are measured as they show.
    table->setContentOffset({0, 300});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->frame(), CGRectMake(0, 344, 375, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 7}), CGRectMake(0, 476, 375, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 8}).size.height, 60);
}

TEST_F(UITableViewTest, HeadersShowAtTheirHeightsAsTheStyleReadsThem) {
    source->sections = 3;
    source->rows = {1, 1, 1};
    source->headerHeight = [](long section) -> std::optional<CGFloat> {
        return section == 1 ? 0.0 : 57.0;
    };
    table->reloadData();
    table->layoutIfNeeded();
    // Plain: a height of 0 means no header, and no header view is asked for.
    EXPECT_THAT(source->headersMade, ElementsAre(0, 2));
    EXPECT_EQ(table->headerViewForSection(0)->frame(), CGRectMake(0, 0, 375, 57));
    EXPECT_FALSE(table->headerViewForSection(1));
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
    EXPECT_THAT(cell->selections,
                ElementsAre("deselected", "selected animated", "deselected animated"));
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // willSelect may send the tap to another row, or refuse it.
    source->events.clear();
    source->redirect = [](const NSIndexPath& path) -> std::optional<NSIndexPath> {
        return path.row() == 0 ? std::nullopt : std::optional(NSIndexPath{0, 3});
    };
    EXPECT_FALSE(table->simulateTapOnRowAtIndexPath({0, 0}));
    EXPECT_TRUE(table->simulateTapOnRowAtIndexPath({0, 2}));
    EXPECT_THAT(source->events,
                ElementsAre("willSelect {0, 0}", "willSelect {0, 2}", "didSelect {0, 3}"));

    table->selectRowAtIndexPath(NSIndexPath{0, 4}, false, UITableViewScrollPosition::None);
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(4, 0));
}

TEST_F(UITableViewTest, ScrollsToRowsAndRefusesRowsThatDoNotExist) {
    table->scrollToRowAtIndexPath({0, 10}, UITableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 440));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 10}));
    // None moves the least that shows the row: here, up to it.
    table->scrollToRowAtIndexPath({0, 2}, UITableViewScrollPosition::None, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 88));
    table->scrollToRowAtIndexPath({0, 19}, UITableViewScrollPosition::Middle, false);
    EXPECT_EQ(table->contentOffset(), CGPointMake(0, 680));

    LogCapture log;
    EXPECT_THROW(table->scrollToRowAtIndexPath({0, 20}, UITableViewScrollPosition::Top, false),
                 std::logic_error);
    // With no sections at all, asking for section 0's rows is a programming error.
    source->sections = 0;
    table->reloadData();
    EXPECT_THROW(table->numberOfRowsInSection(0), std::logic_error);
    EXPECT_THAT(log.text(), testing::HasSubstr("section 0 is out of range: the table view has 0"));
}

TEST_F(UITableViewTest, UpdatesBetweenBeginAndEndAreCheckedTogether) {
    table->layoutIfNeeded();
    table->beginUpdates();
    source->rows = {21};
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Automatic);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame(), CGRectMake(0, 44, 375, 44));

    LogCapture log;
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimation::Fade);
    EXPECT_THROW(table->endUpdates(), std::logic_error);
    EXPECT_THAT(log.text(), testing::HasSubstr("invalid number of rows in section 0"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);
}

}  // namespace
