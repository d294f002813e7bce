/*
 * Tests QVSectionsDataSource and the flow layouts it works with, using a real collection view
 * shown in a ScreenTest window. The fixture's showSections builds a flow layout, registers the
 * data source, gives it sections and makes it both data source and layout delegate; tests that
 * need a special layout repeat those steps by hand, in the same order. Geometry is checked once
 * per device profile through parameterised cases. Taps are checked through the recorded bounce
 * animations and the recording selection delegate, with advance() stepping simulated time. A belt
 * is one cell that holds its own collection view, whose data source tells a belt delegate at once
 * and the screen after the bounce.
 */
#include "app/DataSources/QVSectionsDataSource.h"

#include <gmock/gmock.h>

#include "app/DataSources/QVSectionTileHorizontalDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"
#include "app/Views/Sections/QVCenterCellCollectionViewFlowLayout.h"
#include "app/Views/Sections/QVSectionShowCollectionViewCell.h"
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCell.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewAnimation.h"
#include "shared/Models/QVCallToAction.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/DataSources/SectionsTesting.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

namespace {

using namespace lumora::test;

// Each of the four components is compared within 1e-6, so frames that pass through a coordinate
// conversion before being reported do not fail on rounding, as an exact comparison of rects could.
void expectNear(const CGRect& actual, const CGRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

// The fixture owns the collection, its data source and a recording selection delegate; the layout
// tests further down replace collection_ and dataSource_ with their own, so helpers such as
// itemSize always read whichever pair is current.
class QVSectionsDataSourceTest : public ScreenTest {
  protected:
    // A screen-sized collection in the window, showing `sections`.
    std::shared_ptr<UICollectionView> showSections(
        std::vector<std::shared_ptr<QVSection>> sections) {
        // A plain flow layout; the data source is set as its delegate below, so item sizes, insets
        // and header sizes come from the data source rather than from the layout's own properties.
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setMinimumInteritemSpacing(2);
        // The frame is the screen's bounds, so the device profile in force when this runs decides
        // the width that tiles and belts are measured against.
        collection_ = std::make_shared<UICollectionView>(UIScreen::mainScreen()->bounds(), layout);
        dataSource_ = std::make_shared<QVSectionsDataSource>();
        // Registration comes before the collection is shown, because showView lays the collection
        // out and that asks for cells.
        dataSource_->registerWithCollectionView(*collection_);
        dataSource_->setupWithSections(std::move(sections));
        // The test without a delegate resets delegate_ after this call and then expects no bounce,
        // so the data source must not keep the delegate alive on its own.
        dataSource_->setSelectionDelegate(delegate_);
        // One object serves as both data source and delegate; the selection and size tests call
        // its delegate methods directly and expect the same answers the collection gets.
        collection_->setDataSource(dataSource_);
        collection_->setDelegate(dataSource_);
        showView(collection_);
        return collection_;
    }

    // The size is an optional and is dereferenced without a check, so callers only ask about index
    // paths that exist in the shown sections.
    CGSize itemSize(long section, long item = 0) {
        return *dataSource_->sizeForItemAtIndexPath(
            *collection_, *collection_->collectionViewLayout(), {section, item});
    }

    std::shared_ptr<UICollectionView> collection_;
    std::shared_ptr<QVSectionsDataSource> dataSource_;
    std::shared_ptr<RecordingSelectionDelegate> delegate_ =
        std::make_shared<RecordingSelectionDelegate>();
};

// One device: its profile, the tile size a grid cell should have on it, and the show count beyond
// which belt tiles shrink.
struct GeometryCase {
    const char* device;
    DeviceProfile profile;
    CGSize tile;
    // Belt tiles shrink beyond this many shows.
    int beltMinimum;
};

class QVSectionsGeometryTest : public QVSectionsDataSourceTest,
                               public testing::WithParamInterface<GeometryCase> {};

// Three sections are shown: a five-tile grid, a seven-show belt and a one-show section in a style
// the enum does not name.
TEST_P(QVSectionsGeometryTest, TilesBeltsAndHeadersFollowTheScreen) {
    const GeometryCase& device = GetParam();
    // The scope must exist before showSections, because the collection takes its frame from the
    // main screen when it is built.
    DeviceProfileScope scope(device.profile);
    const CGFloat width = device.profile.screenSize.width;
    // QVSectionPresentationStyle(9) is not one of the named styles; the third section checks that
    // such a section is sized like an ordinary tile.
    showSections({makeSection("Grid", 5, QVSectionPresentationStyle::TileLandscape),
                  makeSection("Belt", 7, QVSectionPresentationStyle::TileHorizontal),
                  makeSection("Odd style", 1, QVSectionPresentationStyle(9))});

    EXPECT_NEAR(itemSize(0).width, device.tile.width, 0.001);
    EXPECT_NEAR(itemSize(0).height, device.tile.height, 0.001);
    EXPECT_NEAR(itemSize(2).width, device.tile.width, 0.001);
    // A belt section is one full-width cell, 10 points taller than a tile, flush left and right.
    EXPECT_EQ(collection_->numberOfItemsInSection(1), 1);
    // For example, on the regular phone the belt cell is the full screen width and 180 × 0.7444444
    // + 10 ≈ 144 points tall.
    EXPECT_NEAR(itemSize(1).width, width, 0.001);
    EXPECT_NEAR(itemSize(1).height, device.tile.height + 10, 0.001);
    const UIEdgeInsets grid = QVStyleHelper::sectionsCellInset();
    const UIEdgeInsets belt =
        *dataSource_->insetForSectionAtIndex(*collection_, *collection_->collectionViewLayout(), 1);
    // The belt keeps only the grid's top inset; left, right and bottom are zero, so its inner
    // strip runs edge to edge.
    EXPECT_EQ(belt, UIEdgeInsetsMake(grid.top, 0, 0, 0));
    // Section headers are full width and 46 points tall.
    EXPECT_EQ(*dataSource_->referenceSizeForHeaderInSection(
                  *collection_, *collection_->collectionViewLayout(), 0),
              CGSizeMake(width, 46));
    // The minimum is read statically, but it still changes with the device profile in force: 2 on
    // each phone and 4 on the pad.
    EXPECT_EQ(QVSectionsDataSource::minimumNumberOfItemsForScrollingBelt(), device.beltMinimum);

    // Inside a belt, tiles shrink to 0.95 once there are more shows than the minimum.
    for (int shows : {device.beltMinimum, device.beltMinimum + 1}) {
        // A separate belt source is built for each count, so the two sizes compared come from
        // independent set-ups rather than from one source set up twice.
        auto beltSource = std::make_shared<QVSectionTileHorizontalDataSource>();
        beltSource->setupWithSections(
            {makeSection("Belt", shows, QVSectionPresentationStyle::TileHorizontal)});
        const CGSize size = *beltSource->sizeForItemAtIndexPath(
            *collection_, *collection_->collectionViewLayout(), {0, 0});
        // For example, with the regular phone's minimum of 2, two shows give 180-point tiles and
        // three give 0.95 × 180 = 171.
        const CGFloat factor = shows > device.beltMinimum ? 0.95 : 1;
        EXPECT_NEAR(size.width, factor * device.tile.width, 0.001) << shows << " shows";
        EXPECT_NEAR(size.height, factor * device.tile.height, 0.001) << shows << " shows";
        // The inner belt source never shows a section header, so its reference size is zero.
        EXPECT_EQ(*beltSource->referenceSizeForHeaderInSection(
                      *collection_, *collection_->collectionViewLayout(), 0),
                  CGSizeZero);
    }
    // Two tiles side by side fit a phone's grid line; four a pad's.
    const auto cells = collection_->visibleCells();
    // Only the first two visible cells are compared; sharing an origin.y means they sit on the
    // same grid line.
    ASSERT_GE(cells.size(), 2u);
    EXPECT_DOUBLE_EQ(cells[0]->frame().origin.y, cells[1]->frame().origin.y);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, QVSectionsGeometryTest,
    testing::Values(GeometryCase{"small phone", smallPhone(), {154, 154 * 0.7444444}, 2},
                    GeometryCase{"regular phone", regularPhone(), {180, 180 * 0.7444444}, 2},
                    GeometryCase{"large phone", largePhone(), {197, 197 * 0.7444444}, 2},
                    GeometryCase{"pad", tablet(), {176, 176 * 0.725}, 4}),
    [](const testing::TestParamInfo<GeometryCase>& info) {
        // gtest allows only letters, digits and underscores in parameter names, so spaces in the
        // device name become underscores.
        std::string name = info.param.device;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(QVSectionsDataSourceTest, HeadersShowTitlesInCapitalsAndTheirCallToAction) {
    // Only this first section gets a call-to-action, so the header checks below look at a header
    // that has one.
    auto withAction = makeSection("New this week", 2, QVSectionPresentationStyle::TileLandscape);
    withAction->callToAction = std::make_shared<QVCallToAction>();
    withAction->callToAction->setTitle("All drama");
    showSections({withAction, makeSection("Second", 2, QVSectionPresentationStyle::TileLandscape)});

    const auto first = std::static_pointer_cast<QVSectionHeaderView>(
        collection_->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {0, 0}));
    ASSERT_TRUE(first);
    // The title appears in upper case although the section's name was given in mixed case.
    EXPECT_EQ(first->titleLabel.lock()->text(), "NEW THIS WEEK");
    EXPECT_FALSE(first->ctaContainerView.lock()->isHidden());
    // A header with a title has a black background; the same header with no title falls back to
    // the dashboard background, as checked further down.
    EXPECT_EQ(first->backgroundColor(), QVStyleHelper::blackColor());
    EXPECT_EQ(first->titleLabelLeadingConstraint.lock()->constant(),
              QVStyleHelper::dashboardTitlesIndent());

    // No title anywhere: an empty title and no call-to-action area.
    first->setupWithTitle(std::nullopt, QVSectionHeaderStyle::FinishWatching, nullptr);
    // Reusing the same header view with a null title clears both labels, so nothing from its
    // earlier set-up stays on screen.
    EXPECT_EQ(first->titleLabel.lock()->text(), "");
    EXPECT_EQ(first->ctaLabel.lock()->text(), "");
    EXPECT_TRUE(first->ctaContainerView.lock()->isHidden());
    EXPECT_EQ(first->backgroundColor(), QVStyleHelper::dashboardBackgroundColor());

    // Indices before the first section and past the last (there are two sections) both give
    // nullopt instead of failing.
    EXPECT_EQ(dataSource_->titleForSection(-1), std::nullopt);
    EXPECT_EQ(dataSource_->titleForSection(2), std::nullopt);
}

// A belt's inner collection view has no headers, yet asking its data source for one directly
// returns a plain non-null view that is not a QVSectionHeaderView.
TEST_F(QVSectionsDataSourceTest, AHeaderlessSectionIsNeverAskedForAHeaderButAnswersAnEmptyView) {
    showSections({makeSection("Belt", 3, QVSectionPresentationStyle::TileHorizontal)});
    const auto cell = std::static_pointer_cast<QVSectionTileHorizontalCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    const auto belt = cell->showCollectionView.lock();
    // Laying out the inner collection first means that any header it was going to make would exist
    // by now.
    belt->layoutIfNeeded();
    EXPECT_EQ(belt->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {0, 0}),
              nullptr);
    const auto empty = cell->dataSource()->viewForSupplementaryElementOfKind(
        *belt, UICollectionElementKindSectionHeader, {0, 0});
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::dynamic_pointer_cast<QVSectionHeaderView>(empty), nullptr);
}

TEST_F(QVSectionsDataSourceTest, ATappedTileBouncesThenReportsItsFrameInTheWindow) {
    showSections({makeSection("Grid", 6, QVSectionPresentationStyle::TileLandscape)});
    // The collection is scrolled 40 points down before the tap, so the frame it reports (the
    // laid-out frame moved up 40) differs from the laid-out frame.
    collection_->setContentOffset({0, 40});
    const auto cell = collection_->cellForItemAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    const CGRect laidOut = cell->frame();

    collection_->simulateTapOnItemAtIndexPath({0, 1});
    // The first phase of the bounce scales the tapped cell up to 1.1.
    EXPECT_EQ(cell->transform(), CGAffineTransformMakeScale(1.1, 1.1));
    // A second tap while the bounce runs is ignored: the show opens once.
    collection_->simulateTapOnItemAtIndexPath({0, 1});
    // After the first 0.15-second phase the cell is back at identity, but the delegate has not
    // been told yet; it is told only when the second phase ends.
    advance(0.15);
    EXPECT_EQ(cell->transform(), CGAffineTransformIdentity);
    EXPECT_TRUE(delegate_->shows.empty());
    advance(0.15);

    ASSERT_EQ(delegate_->shows.size(), 1u);
    // The delegate gets the section's own show object, which is compared by pointer.
    EXPECT_EQ(delegate_->shows[0], dataSource_->sections()[0]->items[1]);
    expectNear(delegate_->frames[0], CGRectOffset(laidOut, 0, -40));
    const auto& animations = UIViewAnimation::recorded();
    // Exactly two animations of 0.15 seconds each: the second tap added no bounce of its own.
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_DOUBLE_EQ(animations[0].duration, 0.15);
    EXPECT_DOUBLE_EQ(animations[1].duration, 0.15);
}

TEST_F(QVSectionsDataSourceTest, ATileOutOfSightReportsItsLaidOutFrameWithoutABounce) {
    showSections({makeSection("Grid", 30, QVSectionPresentationStyle::TileLandscape)});
    // With 30 tiles, the last one is off screen and has no cell, so there is nothing to animate.
    ASSERT_EQ(collection_->cellForItemAtIndexPath({0, 29}), nullptr);
    const CGRect laidOut = collection_->layoutAttributesForItemAtIndexPath({0, 29})->frame();

    // Selection is called directly rather than through a tap, and the frame is checked straight
    // after without advancing time, so it is reported synchronously.
    dataSource_->didSelectItemAtIndexPath(*collection_, {0, 29});

    ASSERT_EQ(delegate_->frames.size(), 1u);
    expectNear(delegate_->frames[0], laidOut);
    // Its y is beyond 600, showing the frame taken from the layout's attributes for an off-screen
    // item.
    EXPECT_GT(delegate_->frames[0].origin.y, 600);
    EXPECT_TRUE(UIViewAnimation::recorded().empty());
}

TEST_F(QVSectionsDataSourceTest, WithoutADelegateATapNeitherBouncesNorReports) {
    showSections({makeSection("Grid", 2, QVSectionPresentationStyle::TileLandscape)});
    // Resetting drops the fixture's only reference to the delegate that was set on the data
    // source.
    delegate_.reset();
    collection_->simulateTapOnItemAtIndexPath({0, 0});
    // A full second passes, long enough for either phase of a bounce to have been recorded had it
    // started.
    advance(1);
    EXPECT_TRUE(UIViewAnimation::recorded().empty());
    EXPECT_EQ(collection_->cellForItemAtIndexPath({0, 0})->transform(), CGAffineTransformIdentity);
}

// Records each (show, section) pair the belt reports, in order.
class RecordingBeltDelegate : public QVSectionBeltDelegate {
  public:
    void didSelectShowFromBeltAsSection(const std::shared_ptr<QVShow>& show,
                                        const std::shared_ptr<QVSection>& section) override {
        picks.emplace_back(show, section);
    }
    std::vector<std::pair<std::shared_ptr<QVShow>, std::shared_ptr<QVSection>>> picks;
};

TEST_F(QVSectionsDataSourceTest, ABeltTellsItsDelegateAtOnceAndTheScreenAfterTheBounce) {
    const auto section = makeSection("Belt", 4, QVSectionPresentationStyle::TileHorizontal);
    showSections({section});
    const auto cell = std::static_pointer_cast<QVSectionTileHorizontalCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 0}));
    const auto beltDelegate = std::make_shared<RecordingBeltDelegate>();
    // The belt delegate is set on the cell after it has been dequeued, and its picks are still
    // reported.
    cell->setBeltDelegate(beltDelegate);
    const auto belt = cell->showCollectionView.lock();
    belt->layoutIfNeeded();
    EXPECT_EQ(belt->numberOfItemsInSection(0), 4);
    // The inner strip uses white scroll indicators.
    EXPECT_EQ(belt->indicatorStyle, UIScrollViewIndicatorStyle::White);

    // The belt delegate hears the pick straight away, before any time passes, while the screen's
    // delegate is still empty.
    belt->simulateTapOnItemAtIndexPath({0, 1});
    ASSERT_EQ(beltDelegate->picks.size(), 1u);
    EXPECT_EQ(beltDelegate->picks[0].first, section->items[1]);
    EXPECT_EQ(beltDelegate->picks[0].second, section);
    EXPECT_TRUE(delegate_->shows.empty());
    // Two bounce durations cover both phases of the bounce, after which the screen's delegate
    // hears about the same show.
    advance(QVSectionsDataSource::kBounceDuration);
    advance(QVSectionsDataSource::kBounceDuration);
    ASSERT_EQ(delegate_->shows.size(), 1u);
    EXPECT_EQ(delegate_->shows[0], section->items[1]);

    // The belt keeps its section when handed none or two.
    const auto source = cell->dataSource();
    // Both an empty list and a list of two sections are ignored, so the belt keeps the section it
    // already had.
    source->setupWithSections({});
    source->setupWithSections({section, section});
    EXPECT_EQ(source->originalSection(), section);
    // The section the inner source shows uses the Belt style but has the same items as the
    // original, TileHorizontal section.
    EXPECT_EQ(source->sections().at(0)->presentationStyle, QVSectionPresentationStyle::Belt);
    EXPECT_EQ(source->sections().at(0)->items, section->items);
}

TEST_F(QVSectionsDataSourceTest, AReusedBeltCellStartsItsNewSectionAtTheFirstShow) {
    // Two belts far apart, so the second reuses the first one's cell.
    std::vector<std::shared_ptr<QVSection>> sections = {
        makeSection("First", 8, QVSectionPresentationStyle::TileHorizontal)};
    // Six grids of six tiles between the two belts push the last belt far enough down that the
    // first belt's cell leaves sight and can be reused for it.
    for (int grid = 0; grid < 6; ++grid) {
        sections.push_back(makeSection("Grid" + std::to_string(grid), 6,
                                       QVSectionPresentationStyle::TileLandscape));
    }
    sections.push_back(makeSection("Last", 8, QVSectionPresentationStyle::TileHorizontal));
    // Index of the second belt, at the end of the list.
    const long last = long(sections.size()) - 1;
    showSections(sections);
    const auto beltCell = [&](long section) {
        return std::static_pointer_cast<QVSectionTileHorizontalCollectionViewCell>(
            collection_->cellForItemAtIndexPath({section, 0}));
    };
    const auto first = beltCell(0);
    ASSERT_TRUE(first);
    const auto belt = first->showCollectionView.lock();
    belt->layoutIfNeeded();
    // The inner strip is scrolled 300 points in, so that any reset to zero would show.
    belt->setContentOffset({300, 0});
    // Set up again with its own section (a reload), the belt keeps its place.
    first->setupWithSection(sections[0]);
    // Setting a cell up again with the section it already shows keeps the strip where it was.
    EXPECT_EQ(belt->contentOffset(), CGPointMake(300, 0));

    collection_->scrollToItemAtIndexPath({last, 0}, UICollectionViewScrollPositionTop, false);
    collection_->layoutIfNeeded();
    // The cell for the last belt is the same object as the first belt's cell, which confirms that
    // reuse happened.
    ASSERT_EQ(beltCell(last), first);
    belt->layoutIfNeeded();
    // A reused cell that gets a different section starts its strip again at zero and takes the new
    // section as its original.
    EXPECT_EQ(belt->contentOffset(), CGPointZero);
    EXPECT_EQ(first->dataSource()->originalSection(), sections[last]);
}

TEST_F(QVSectionsDataSourceTest, TilesShowTheirOverlayTitleOnlyWhenTheShowHasOne) {
    auto section = makeSection("Grid", 2, QVSectionPresentationStyle::TileLandscape);
    // An overlay title made only of spaces counts as no overlay title.
    section->items[1]->overlayTitle = "  ";
    showSections({section});
    const auto first = std::static_pointer_cast<QVSectionShowCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 0}));
    const auto second = std::static_pointer_cast<QVSectionShowCollectionViewCell>(
        collection_->cellForItemAtIndexPath({0, 1}));
    EXPECT_FALSE(first->labelContainerView.lock()->isHidden());
    EXPECT_EQ(first->titleLabel.lock()->text(), "Title Grid-0");
    // The second tile, whose overlay title is blank, hides its label container instead of showing
    // blank text.
    EXPECT_TRUE(second->labelContainerView.lock()->isHidden());
}

struct SnapCase {
    const char* name;
    CGFloat proposedX;
    CGFloat expectedX;
};

class QVCenterCellSnapTest : public QVSectionsDataSourceTest,
                             public testing::WithParamInterface<SnapCase> {};

// Eight 100-point cells 10 apart in a 300-point strip: content 870 wide.
TEST_P(QVCenterCellSnapTest, FlingsStopWithACellCentred) {
    // The expected offsets put a cell's centre at the strip's centre and then keep the result
    // between 0 and 870 − 300 = 570. Cell i has its centre at 110i + 50, so its offset is 110i −
    // 100. For 61, the strip's centre is at 211, and cell 1 (centre 160) is nearer than cell 2
    // (centre 270), which gives 10. For 650 the nearest cell is cell 7, giving 670, which is held
    // back to 570.
    const auto layout = std::make_shared<QVCenterCellCollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(10);
    // This test builds its own horizontal strip and sets no delegate, so the 100-point item size
    // comes from the layout.
    collection_ = std::make_shared<UICollectionView>(CGRectMake(0, 0, 300, 100), layout);
    dataSource_ = std::make_shared<QVSectionsDataSource>();
    dataSource_->registerWithCollectionView(*collection_);
    dataSource_->setupWithSections({makeSection("Strip", 8, QVSectionPresentationStyle::Belt)});
    collection_->setDataSource(dataSource_);
    // Sizes come from the layout here.
    collection_->layoutIfNeeded();
    const SnapCase& snap = GetParam();
    collection_->setContentOffset({snap.proposedX, 0});
    // The proposed y of 7 comes back unchanged; only x is snapped.
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset({snap.proposedX, 7}, {1, 0}),
              CGPointMake(snap.expectedX, 7));
}

// Each case's name becomes the parameter name, so the names may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Offsets, QVCenterCellSnapTest,
                         testing::Values(SnapCase{"nearest_first", -60, 0},
                                         SnapCase{"nearest_second", 61, 10},
                                         SnapCase{"nearest_third", 120, 120},
                                         SnapCase{"nearest_last", 650, 570}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QVSectionsDataSourceTest, SnappingNeverGoesBeforeTheStartOrAppliesOnAPad) {
    const auto layout = std::make_shared<QVCenterCellCollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setItemSize({100, 100});
    collection_ = std::make_shared<UICollectionView>(CGRectMake(0, 0, 300, 100), layout);
    dataSource_ = std::make_shared<QVSectionsDataSource>();
    dataSource_->registerWithCollectionView(*collection_);
    // Two cells: the content is narrower than the strip, and the last cell is picked.
    dataSource_->setupWithSections({makeSection("Strip", 2, QVSectionPresentationStyle::Belt)});
    // Two 100-point cells make content narrower than the 300-point strip, so the snapped offset is
    // held at zero and never goes below the start.
    collection_->setDataSource(dataSource_);
    collection_->layoutIfNeeded();
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset({40, 0}, {}), CGPointZero);

    // The pad profile is applied after the layout already exists, so the check must happen at the
    // time of the call; on a pad, the proposed offset comes back unchanged, y included.
    DeviceProfileScope pad(tablet());
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset({40, 3}, {}), CGPointMake(40, 3));
}

TEST_F(QVSectionsDataSourceTest, InsertedItemsSlideInOnlyInTheListedSections) {
    const auto layout = std::make_shared<QVCellAnimationCellectionViewFlowLayout>();
    // Only section 1 is listed, so only its inserted items should slide in.
    layout->sectionsToAnimate = {1};
    collection_ = std::make_shared<UICollectionView>(CGRectMake(0, 0, 320, 500), layout);
    dataSource_ = std::make_shared<QVSectionsDataSource>();
    dataSource_->registerWithCollectionView(*collection_);
    dataSource_->setupWithSections(
        {makeSection("A", 2, QVSectionPresentationStyle::TileLandscape),
         makeSection("B", 2, QVSectionPresentationStyle::TileLandscape)});
    collection_->setDataSource(dataSource_);
    collection_->setDelegate(dataSource_);
    collection_->layoutIfNeeded();

    // An item in a section that is not listed appears where it is laid out, fully opaque.
    const auto still = layout->initialLayoutAttributesForAppearingItemAtIndexPath({0, 1});
    EXPECT_EQ(still->transform3D, CATransform3DIdentity);
    EXPECT_EQ(still->alpha, 1);
    const auto sliding = layout->initialLayoutAttributesForAppearingItemAtIndexPath({1, 1});
    // Items in a listed section start one collection width (320) to the right and fully
    // transparent.
    EXPECT_EQ(sliding->transform3D, CATransform3DMakeTranslation(320, 0, 0));
    EXPECT_EQ(sliding->alpha, 0);
    // The frame is the final one: the slide comes only from the transform, so the item's laid-out
    // position is untouched.
    EXPECT_EQ(sliding->frame(), layout->layoutAttributesForItemAtIndexPath({1, 1})->frame());
}

}  // namespace
