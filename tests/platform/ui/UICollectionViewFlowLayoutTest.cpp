/*
 * Checks UICollectionViewFlowLayout geometry. Each entry in a table of FlowCase settings runs as
 * its own test: it builds a layout and a collection view over a ListSource with the given item
 * counts. It then compares chosen element frames, and the content size, first from the layout and
 * again once the view has laid out. Two more tests cover per-section answers from the source's
 * callbacks, centring of mixed heights on a line, queries by rectangle, index paths out of range,
 * and invalidation on a bounds change.
 */
#include <gmock/gmock.h>

#include "tests/platform/ui/ListTesting.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using Direction = UICollectionViewScrollDirection;

struct FlowCase {
    const char* name;
    Direction direction;
    CGSize viewSize;
    CGSize itemSize;
    // A minimum, so spare room on a full line can spread items further apart; lines are rows when
    // vertical and columns when horizontal.
    CGFloat lineSpacing;
    CGFloat interitemSpacing;
    // Top, left, bottom, right: {10, 15, 10, 15} leaves 345 of 375 points across.
    UIEdgeInsets inset;
    CGSize headerSize;
    CGSize footerSize;
    // One count per section; {0, 1} is an empty section, then one with one item. The empty one
    // still takes its header and insets, so 30 + 8 + 8 puts section 1's header at y 46.
    std::vector<long> counts;
    // Frames expected for some elements (an empty kind for items).
    std::vector<std::pair<UIListElement, CGRect>> frames;
    // Includes the trailing inset and any footer; the horizontal case ends at 145 + 100 + 5 = 250
    // wide.
    CGSize contentSize;
};

// Lets gtest print a failing case by its name.
void PrintTo(const FlowCase& flow, std::ostream* out) {
    *out << flow.name;
}

const UIListElement item(long section, long index) {
    return {"", NSIndexPath::indexPathForItem(index, section)};
}
const UIListElement header(long section) {
    // Supplementary elements are keyed at item 0 of their section.
    return {UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, section)};
}
const UIListElement footer(long section) {
    return {UICollectionElementKindSectionFooter, NSIndexPath::indexPathForItem(0, section)};
}

// On the pad, 768 - 46 leaves 722, exactly 4 x 176 + 3 x 6, so four fit at x 23 to 569, and the
// fifth centres at (768 - 176) / 2 = 296. Horizontally, a 180-high column fits two 80-high items
// with 20 between them, at y 10 and 110. The third starts a column at 35 + 100 + 10 = 145 and
// centres at y (200 - 80) / 2 = 60.
const FlowCase kFlowCases[] = {
    {"PhoneLinesJustifiedAndLastLineSpread",
     Direction::Vertical,
     {375, 667},
     {100, 80},
     10,
     10,
     {10, 15, 10, 15},
     {},
     {},
     {5},
     // 345 points across: three items a line with 22.5 between them, then two at the edges.
     {{item(0, 0), {{15, 10}, {100, 80}}},
      {item(0, 1), {{137.5, 10}, {100, 80}}},
      {item(0, 2), {{260, 10}, {100, 80}}},
      {item(0, 3), {{15, 100}, {100, 80}}},
      {item(0, 4), {{260, 100}, {100, 80}}}},
     {375, 190}},
    {"PhoneLoneItemIsCentred",
     Direction::Vertical,
     {375, 667},
     {100, 80},
     10,
     10,
     {10, 15, 10, 15},
     {},
     {},
     {4},
     {{item(0, 3), {{137.5, 100}, {100, 80}}}},
     {375, 190}},
    {"PadExactFitKeepsFourOnALine",
     Direction::Vertical,
     {768, 1024},
     {176, 130},
     6,
     6,
     {0, 23, 0, 23},
     {},
     {},
     {5},
     {{item(0, 0), {{23, 0}, {176, 130}}},
      {item(0, 3), {{569, 0}, {176, 130}}},
      {item(0, 4), {{296, 136}, {176, 130}}}},
     {768, 266}},
    {"HeadersAndFootersSpanTheWidthBetweenSections",
     Direction::Vertical,
     {375, 667},
     {375, 50},
     2,
     2,
     {5, 0, 5, 0},
     {0, 46},
     {0, 20},
     {2, 1},
     {{header(0), {{0, 0}, {375, 46}}},
      {item(0, 0), {{0, 51}, {375, 50}}},
      {item(0, 1), {{0, 103}, {375, 50}}},
      {footer(0), {{0, 158}, {375, 20}}},
      {header(1), {{0, 178}, {375, 46}}},
      {item(1, 0), {{0, 229}, {375, 50}}}},
     {375, 304}},
    {"HorizontalFillsColumnsTopDown",
     Direction::Horizontal,
     {375, 200},
     {100, 80},
     10,
     10,
     {10, 5, 10, 5},
     {30, 0},
     {},
     {3},
     {{header(0), {{0, 0}, {30, 200}}},
      {item(0, 0), {{35, 10}, {100, 80}}},
      {item(0, 1), {{35, 110}, {100, 80}}},
      {item(0, 2), {{145, 60}, {100, 80}}}},
     {250, 200}},
    {"PadHorizontalStrip",
     Direction::Horizontal,
     {1024, 250},
     {234, 250},
     0,
     0,
     {0, 6, 0, 6},
     {},
     {},
     {6},
     {{item(0, 0), {{6, 0}, {234, 250}}}, {item(0, 5), {{1176, 0}, {234, 250}}}},
     {1416, 250}},
    {"EmptySectionKeepsItsInsetsAndHeader",
     Direction::Vertical,
     {320, 480},
     {50, 50},
     10,
     10,
     {8, 0, 8, 0},
     {0, 30},
     {},
     {0, 1},
     {{header(1), {{0, 46}, {320, 30}}}, {item(1, 0), {{135, 84}, {50, 50}}}},
     {320, 142}},
};

class FlowLayoutCases : public UITest, public testing::WithParamInterface<FlowCase> {};

TEST_P(FlowLayoutCases, PlacesEveryElement) {
    const FlowCase& flow = GetParam();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(flow.direction);
    layout->setItemSize(flow.itemSize);
    layout->setMinimumLineSpacing(flow.lineSpacing);
    layout->setMinimumInteritemSpacing(flow.interitemSpacing);
    layout->setSectionInset(flow.inset);
    layout->setHeaderReferenceSize(flow.headerSize);
    layout->setFooterReferenceSize(flow.footerSize);
    auto source = std::make_shared<ListSource>(flow.counts);
    auto view = makeCollectionView({CGPointZero, flow.viewSize}, source, layout);

    for (const auto& [element, frame] : flow.frames) {
        // Cells are looked up by index path alone, supplementary views by kind as well.
        const auto attributes = element.isCell()
                                    ? layout->layoutAttributesForItemAtIndexPath(element.indexPath)
                                    : layout->layoutAttributesForSupplementaryViewOfKind(
                                          element.kind, element.indexPath);
        // ASSERT ends the case at a missing element, since the next line dereferences it.
        ASSERT_TRUE(attributes) << element.kind << " " << element.indexPath;
        EXPECT_EQ(attributes->frame(), frame) << element.kind << " " << element.indexPath;
    }
    EXPECT_EQ(layout->collectionViewContentSize(), flow.contentSize);
    // The layout's own answer is checked first, then the view's content size once it has laid out.
    view->layoutIfNeeded();
    EXPECT_EQ(view->contentSize(), flow.contentSize);
}

// Each instance is named after its case, as in
// Geometry/FlowLayoutCases.PlacesEveryElement/PhoneLoneItemIsCentred.
INSTANTIATE_TEST_SUITE_P(Geometry, FlowLayoutCases, testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class UICollectionViewFlowLayoutTest : public UITest {};

TEST_F(UICollectionViewFlowLayoutTest, DelegateAnswersWinPerSectionAndItemsCentreOnTheirLine) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(50);
    layout->setHeaderReferenceSize({0, 99});
    auto source = std::make_shared<ListSource>(std::vector<long>{3, 1});
    // Section 0: mixed heights on one line; its own inset and line spacing; no header.
    source->itemSize = [](const NSIndexPath& path) -> std::optional<CGSize> {
        if (path.section == 0) {
            // Item 1 is 40 high between 80-high items, so it centres on the line at 4 + (80 - 40)
            // / 2 = 24; 300 points across fit three 100-wide items with no spacing.
            return CGSize{100, path.item == 1 ? 40.0 : 80.0};
        }
        return std::nullopt;
    };
    source->inset = [](long section) -> std::optional<UIEdgeInsets> {
        return section == 0 ? std::optional(UIEdgeInsets{4, 10, 6, 10}) : std::nullopt;
    };
    source->headerSize = [](long section) -> std::optional<CGSize> {
        // A zero-size header for section 0 gets no attributes, which the check below confirms.
        return section == 0 ? std::optional(CGSizeZero) : std::nullopt;
    };
    auto view = makeCollectionView({0, 0, 320, 600}, source, layout);

    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, 0})->frame(),
              CGRectMake(10, 4, 100, 80));
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, 1})->frame(),
              CGRectMake(110, 24, 100, 40));
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, 2})->frame(),
              CGRectMake(210, 4, 100, 80));
    EXPECT_FALSE(layout->layoutAttributesForSupplementaryViewOfKind(
        UICollectionElementKindSectionHeader, {0, 0}));
    // Section 1 falls back to the layout's header and 50x50 items.
    EXPECT_EQ(layout
                  ->layoutAttributesForSupplementaryViewOfKind(UICollectionElementKindSectionHeader,
                                                               {1, 0})
                  ->frame(),
              CGRectMake(0, 90, 320, 99));
    // Section 0 ends at 4 + 80 + 6 = 90, its header runs to 189, and the lone default-size item
    // centres at (320 - 50) / 2 = 135.
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({1, 0})->frame(),
              CGRectMake(135, 189, 50, 50));

    // A zero-size header is never asked for.
    view->layoutIfNeeded();
    // Only section 1 is asked for a header view.
    EXPECT_THAT(source->headersAsked, testing::ElementsAre(1));
}

TEST_F(UICollectionViewFlowLayoutTest, ElementsInARectAndInvalidation) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize({320, 100});
    layout->setMinimumLineSpacing(0);
    auto source = std::make_shared<ListSource>(std::vector<long>{10});
    auto view = makeCollectionView({0, 0, 320, 250}, source, layout);

    std::vector<long> items;
    // Items are 100 high with no spacing, so y 150 to 250 meets item 1 (100 to 200) and item 2
    // (200 to 300).
    for (const auto& attributes : layout->layoutAttributesForElementsInRect({0, 150, 320, 100})) {
        items.push_back(attributes->indexPath.item);
    }
    EXPECT_THAT(items, testing::ElementsAre(1, 2));
    // An item past the end of the section and a section that does not exist both give no
    // attributes.
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({0, 10}));
    EXPECT_FALSE(layout->layoutAttributesForItemAtIndexPath({1, 0}));

    // A changed value lays out again.
    layout->setItemSize({320, 50});
    // Ten 50-high items make 500, so the setter alone caused the new layout.
    EXPECT_EQ(layout->collectionViewContentSize(), CGSizeMake(320, 500));
    // Only a change across the scroll direction invalidates on a bounds change.
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange({0, 300, 320, 250}));
    // In this vertical layout, a new origin at the same size needs no new layout, but a change of
    // width does.
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange({0, 0, 480, 250}));
}

}  // namespace
