/*
 * Checks the table data source base class: by itself it registers nothing and reports no rows. A
 * subclass that only counts rows still gets one empty cell per row, and a log line names the
 * subclass and the index path it has no cell for.
 */
#include <gmock/gmock.h>

#include "app/DataSources/QVBaseTableDataSource.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using namespace lumora::test;

// Registers itself and counts rows, but leaves its cells to the base.
class RowsOnlyDataSource : public QVBaseTableDataSource {
  public:
    // Registers the shared instance as both data source and delegate, so the table keeps this
    // object.
    void registerWithTableView(UITableView& tableView) override {
        tableView.setDataSource(sharedAs<RowsOnlyDataSource>());
        tableView.setDelegate(sharedAs<RowsOnlyDataSource>());
    }
    long numberOfRowsInSection(UITableView&, long) override { return 3; }
};

class QVBaseTableDataSourceTest : public UITest {};

TEST_F(QVBaseTableDataSourceTest, TheBaseHasNoRowsAndRegistersNothing) {
    const auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480));
    const auto dataSource = std::make_shared<QVBaseTableDataSource>();
    dataSource->registerWithTableView(*table);
    EXPECT_EQ(table->dataSource(), nullptr);

    table->setDataSource(dataSource);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(QVBaseTableDataSourceTest, RowsWithoutTheirOwnCellsShowEmptyCellsAndAreLogged) {
    const auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480));
    const auto dataSource = std::make_shared<RowsOnlyDataSource>();
    dataSource->registerWithTableView(*table);
    LogCapture log;
    table->reloadData();

    const auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 3u);
    for (const auto& cell : cells) {
        EXPECT_NE(cell, nullptr);
        EXPECT_TRUE(cell->contentView()->subviews().empty());
    }
    // {0, 2} is the third row's index path, the last of the three.
    EXPECT_THAT(log.text(), testing::HasSubstr("RowsOnlyDataSource has no cell for {0, 2}"));
}

}  // namespace
