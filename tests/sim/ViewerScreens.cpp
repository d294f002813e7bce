/*
 * Checks a host's `tree --json` for a viewer's show page or finish-watching strip, reading views
 * by id through HostTree and comparing their frames with the screen or the tile.
 */
#include "tests/sim/ViewerScreens.h"

#include <gmock/gmock.h>

#include "tests/sim/HostTree.h"

namespace lumora::test {

void expectShowPageTitled(const nlohmann::json& tree, const std::string& title) {
    EXPECT_TRUE(HostTree::find(tree, "showCollectionView")) << tree.dump();
    const auto name = HostTree::find(tree, "showHero.name");
    // A failed ASSERT returns only from this helper, so the checks below are skipped while the
    // calling test goes on.
    ASSERT_TRUE(name) << tree.dump();
    EXPECT_EQ(name->text, title);
    EXPECT_TRUE(name->shown);
    const CGRect screen = HostTree::screen(tree);
    EXPECT_TRUE(liesWithin(name->onScreen, screen)) << testing::PrintToString(*name);
    // Wider than half the screen: on a 375-point screen the label must exceed 187.5 points.
    EXPECT_GT(name->frame.size.width, screen.size.width / 2) << testing::PrintToString(*name);
}

void expectFirstToFinish(const nlohmann::json& tree, const std::string& episode) {
    EXPECT_TRUE(HostTree::findText(tree, "FINISH WATCHING")) << tree.dump();
    const auto tile = HostTree::find(tree, "historyCell");
    ASSERT_TRUE(tile) << tree.dump();
    // Looked for within the tile, their places are counted from its superview.
    const auto title = HostTree::find(*tile->node, "historyCell.episode");
    const auto bar = HostTree::find(*tile->node, "historyCell.progressBar");
    ASSERT_TRUE(title && bar) << tile->node->dump();
    EXPECT_EQ(title->text, episode);
    EXPECT_TRUE(title->shown);
    EXPECT_TRUE(liesWithin(title->onScreen, tile->frame)) << testing::PrintToString(*title);
    // The bar must be drawn at all (over half a point) yet short: on a 340-point tile, between 0.5
    // and 34 points.
    EXPECT_GT(bar->frame.size.width, 0.5);
    EXPECT_LT(bar->frame.size.width, tile->frame.size.width / 10);
}

}  // namespace lumora::test
