/*
 * Exercises UICollectionView with a flow layout over ListSource, a data source and delegate that
 * counts the cells and headers it is asked for and records display and selection calls as text.
 * The fixture's view shows three 100-point rows at a time out of 100 items. Tests scroll it, or
 * change source->counts and then call the matching update method, since the view checks each
 * update against the counts it reads back. Batch updates are followed step by step through advance
 * and each layer's presentation values, and two layout subclasses check the hooks for appearing
 * items and fling targets. Nib registration, errors reported through LogCapture, taps, selection,
 * scrolling to an item and headers are covered too.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/ListTesting.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using namespace lumora::test;

using testing::ElementsAre;

// Keeps only the item number of each path, in the given order, so expectations can list plain
// numbers; the section is dropped, which is enough where every path compared is in section 0.
std::vector<long> items(const std::vector<NSIndexPath>& paths) {
    std::vector<long> found;
    for (const auto& path : paths) {
        found.push_back(path.item);
    }
    return found;
}

// Full-width rows of 100 points in a view 250 points high: three rows in sight at a time.
class UICollectionViewTest : public UITest {
  protected:
    // The layout setters run before makeCollectionView, so the view's first layout already uses
    // 100-point rows with no gap: item n spans n*100 to n*100+100, which every expected frame and
    // offset below relies on.
    UICollectionViewTest() {
        layout->setItemSize({320, 100});
        layout->setMinimumLineSpacing(0);
        view = makeCollectionView({0, 0, 320, 250}, source, layout);
    }

    // The single count of 100 gives one section of 100 items, 10000 points of content. source and
    // layout are declared before view, so both exist when the constructor body passes them to
    // makeCollectionView.
    std::shared_ptr<ListSource> source = std::make_shared<ListSource>(std::vector<long>{100});
    std::shared_ptr<UICollectionViewFlowLayout> layout =
        std::make_shared<UICollectionViewFlowLayout>();
    std::shared_ptr<UICollectionView> view;
};

TEST_F(UICollectionViewTest, MakesCellsOnlyForWhatIsInSightAndReusesThemAsItScrolls) {
    // Rows 0 to 300 cross the 0 to 250 window, so three cells are asked for and no more.
    EXPECT_THAT(items(view->indexPathsForVisibleItems()), ElementsAre(0, 1, 2));
    EXPECT_THAT(items(source->cellsAsked), ElementsAre(0, 1, 2));
    EXPECT_EQ(view->subviews().size(), 3u);
    // Item 5 lies at 500 to 600, out of sight, so it has no cell.
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 5}));
    const auto first =
        std::dynamic_pointer_cast<CountingCell>(view->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), CGRectMake(0, 0, 320, 100));
    EXPECT_EQ(first->reuseIdentifier(), "Cell");

    // Cleared so the expectations below see only what the scroll caused.
    source->events.clear();
    view->setContentOffset({0, 500});
    // At offset 500 the window spans 500 to 750: rows 5, 6 and 7.
    EXPECT_THAT(items(view->indexPathsForVisibleItems()), ElementsAre(5, 6, 7));
    EXPECT_EQ(view->subviews().size(), 3u);
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 0}));
    // The cells that left were handed out again, each prepared once.
    int prepared = 0;
    for (const auto& cell : view->visibleCells()) {
        prepared += std::static_pointer_cast<CountingCell>(cell)->preparedForReuse;
    }
    EXPECT_EQ(prepared, 3);
    // Copied now: after reuse it names the item the first cell was given, one of 5 to 7, and it is
    // the key for the lookups below.
    const NSIndexPath firstShows = first->shownPath;
    EXPECT_EQ(view->cellForItemAtIndexPath(firstShows), first);
    // Every end of display is reported before any new item is displayed.
    EXPECT_THAT(source->events, ElementsAre("didEndDisplaying {0, 0}", "didEndDisplaying {0, 1}",
                                            "didEndDisplaying {0, 2}", "willDisplay {0, 5}",
                                            "willDisplay {0, 6}", "willDisplay {0, 7}"));
    // A part-way scroll keeps the cells still in sight.
    view->setContentOffset({0, 560});
    // 560 to 810 crosses rows 5 through 8, since row 8 starts at 800.
    EXPECT_THAT(items(view->indexPathsForVisibleItems()), ElementsAre(5, 6, 7, 8));
    EXPECT_EQ(view->cellForItemAtIndexPath(firstShows), first);
    // The lookup from cell back to path agrees with the lookup from path to cell.
    EXPECT_EQ(view->indexPathForCell(*first), firstShows);
}

TEST_F(UICollectionViewTest, NibCellsAwakeOnceAndComeBackPrepared) {
    // Counts the runs of the registered loader, one per cell built from the nib.
    int built = 0;
    UINib::registerNib("NibCell",
                       [&](UINibLoading& loading) -> std::vector<std::shared_ptr<NSObject>> {
                           ++built;
                           return {loading.make<CountingCell>(CGRectMake(0, 0, 10, 10))};
                       });
    // Replaces the fixture's "Cell" registration; reloadData and layoutIfNeeded then build the
    // three visible cells from the nib.
    view->registerNib(UINib::nibWithNibName("NibCell"), "Cell");
    view->reloadData();
    view->layoutIfNeeded();
    // Offset 1000 shows rows 10 to 12 and the return shows 0 to 2, three cells each time, so a
    // total of 3 means the scrolls reused cells rather than loading the nib again.
    view->setContentOffset({0, 1000});
    view->setContentOffset({0, 0});
    EXPECT_EQ(built, 3);
    // Registered through UINib's static interface, so the entry is removed to keep it out of later
    // tests.
    UINib::unregisterNib("NibCell");
}

TEST_F(UICollectionViewTest, RegistrationAndDataSourceMistakesAreReported) {
    LogCapture log;
    // Nothing is registered under "Nothing", so dequeuing throws rather than answering a cell.
    EXPECT_THROW(view->dequeueReusableCellWithReuseIdentifier("Nothing", {0, 0}), std::logic_error);

    // A nib that cannot be loaded gives a plain cell and an error record.
    view->registerNib(UINib::nibWithNibName("NoSuchNib"), "Missing");
    // Dequeuing still answers a cell carrying the asked identifier, and the log names the nib that
    // failed.
    const auto standIn = view->dequeueReusableCellWithReuseIdentifier("Missing", {0, 0});
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->reuseIdentifier(), "Missing");
    EXPECT_THAT(log.text(), testing::HasSubstr("NoSuchNib"));

    // With answerNoCell set the source gives no cell; layout then logs the path that lacked one
    // and throws.
    source->answerNoCell = true;
    view->reloadData();
    EXPECT_THROW(view->layoutIfNeeded(), std::logic_error);
    EXPECT_THAT(log.text(), testing::HasSubstr("the data source gave no cell for {0, 0}"));
    // Only section 0 exists, so asking for section 1 throws.
    EXPECT_THROW(view->numberOfItemsInSection(1), std::logic_error);
}

TEST_F(UICollectionViewTest, ADeletedCellFadesAndShrinksWhileTheCellsAfterSlideUp) {
    // Captured before the update so their movement can be followed.
    const auto second = view->cellForItemAtIndexPath({0, 1});
    const auto third = view->cellForItemAtIndexPath({0, 2});
    source->events.clear();
    bool finished = false;
    view->performBatchUpdates(
        [&] {
            // The count drops first because the view checks the deletion against the count it
            // reads back: 100 - 1 = 99.
            source->counts = {99};
            view->deleteItemsAtIndexPaths({{0, 1}});
        },
        [&](bool done) { finished = done; });

    EXPECT_EQ(view->numberOfItemsInSection(0), 99);
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 1}), third);
    EXPECT_EQ(third->frame(), CGRectMake(0, 100, 320, 100));
    // position is the cell's centre: 250 is the middle of its old row 200 to 300, and its new row
    // 100 to 200 ends at 150.
    EXPECT_EQ(third->layer()->presentation().position.y, 250) << "it starts where it was";
    // The only new display is the old item 3, now item 2, brought into sight by the shift; the
    // deleted item's end comes later.
    EXPECT_THAT(source->events, ElementsAre("willDisplay {0, 2}"));
    // The fourth item, out of sight before, comes into sight from its old place below.
    const auto fourth = view->cellForItemAtIndexPath({0, 2});
    // Old row 300 to 400, centre 350; new row 200 to 300, centre 250.
    EXPECT_EQ(fourth->frame(), CGRectMake(0, 200, 320, 100));
    EXPECT_EQ(fourth->layer()->presentation().position.y, 350) << "it starts where it was";

    // Halfway through, each moving cell lies strictly between its old and new centre.
    advance(UICollectionView::kUpdateAnimationDuration / 2);
    const auto thirdDrawn = third->layer()->presentation();
    EXPECT_GT(thirdDrawn.position.y, 150);
    EXPECT_LT(thirdDrawn.position.y, 250);
    EXPECT_GT(fourth->layer()->presentation().position.y, 250);
    EXPECT_LT(fourth->layer()->presentation().position.y, 350);
    // The deleted item's cell is still drawn, fading and shrinking where it was.
    EXPECT_EQ(second->superview(), view.get());
    // Opacity strictly between 0 and 1 and a horizontal scale below 1 show the fade and the shrink
    // in progress.
    const auto secondDrawn = second->layer()->presentation();
    EXPECT_GT(secondDrawn.opacity, 0);
    EXPECT_LT(secondDrawn.opacity, 1);
    EXPECT_LT(CATransform3DGetAffineTransform(secondDrawn.transform).a, 1);
    EXPECT_NE(view->cellForItemAtIndexPath({0, 2}), second);
    EXPECT_FALSE(finished);

    // The second half ends the animation: the completion gets true, the deleted cell leaves the
    // view and its end of display is reported under its old path {0, 1}.
    advance(UICollectionView::kUpdateAnimationDuration / 2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_THAT(source->events, ElementsAre("willDisplay {0, 2}", "didEndDisplaying {0, 1}"));
    // Whole again for its reuse.
    EXPECT_EQ(second->alpha(), 1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(second->transform()));
}

TEST_F(UICollectionViewTest, ACellAnUpdatePushesOutOfSightSlidesThereBeforeItGoes) {
    // At 200 to 300 as item 2, it becomes item 3 when an item is inserted at the top.
    const auto third = view->cellForItemAtIndexPath({0, 2});
    source->events.clear();
    view->performBatchUpdates([&] {
        // 100 + 1 = 101, matching the single insertion.
        source->counts = {101};
        view->insertItemsAtIndexPaths({{0, 0}});
    });

    // Its place, 300 to 400, is below the visible 250 points: no longer shown for the item, it
    // is still drawn, moving down from where it was.
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 3}));
    EXPECT_EQ(third->superview(), view.get());
    // Centre 250 at the start; its new row 300 to 400 has centre 350.
    EXPECT_EQ(third->layer()->presentation().position.y, 250);
    advance(UICollectionView::kUpdateAnimationDuration / 2);
    EXPECT_GT(third->layer()->presentation().position.y, 250);
    EXPECT_LT(third->layer()->presentation().position.y, 350);
    // Only the inserted item has been displayed so far; the pushed cell has not ended yet.
    EXPECT_THAT(source->events, ElementsAre("willDisplay {0, 0}"));

    // It goes once there, kept for reuse.
    advance(UICollectionView::kUpdateAnimationDuration / 2);
    // Removed when the animation ends, its end of display reported under its new path {0, 3}.
    EXPECT_EQ(third->superview(), nullptr);
    EXPECT_THAT(source->events, ElementsAre("willDisplay {0, 0}", "didEndDisplaying {0, 3}"));
    EXPECT_THAT(items(view->indexPathsForVisibleItems()), ElementsAre(0, 1, 2));
}

TEST_F(UICollectionViewTest, AMismatchedUpdateThrowsAndLeavesTheListAsItWas) {
    LogCapture log;
    // Outside a batch the source still says 100, so deleting one item does not add up and throws;
    // inserting section 1 while the source has one section throws the same way.
    EXPECT_THROW(view->deleteItemsAtIndexPaths({{0, 1}}), std::logic_error);
    EXPECT_THROW(view->performBatchUpdates([&] { view->insertSections({1}); }), std::logic_error);
    // Both failed updates leave the count and the visible items as they were.
    EXPECT_EQ(view->numberOfItemsInSection(0), 100);
    EXPECT_THAT(items(view->indexPathsForVisibleItems()), ElementsAre(0, 1, 2));
    EXPECT_THAT(log.text(), testing::HasSubstr("Invalid update"));

    // Counts never read (no layout since the data changed) are read from the changed data, so
    // the update does not add up: as on the platform.
    source->counts = {100, 2};
    view->reloadData();
    // After reloadData the view has not read the counts, so it takes the source's 2 sections as
    // the state before; one inserted section then needs 3 where the source says 2.
    EXPECT_THROW(view->insertSections({1}), std::logic_error);
}

// Slides appearing items in from the right, faded out, and records what it was asked.
class SlidingLayout : public UICollectionViewFlowLayout {
  public:
    // Every path passed to the hook, in call order.
    std::vector<NSIndexPath> appearing;
    std::shared_ptr<UICollectionViewLayoutAttributes>
    initialLayoutAttributesForAppearingItemAtIndexPath(const NSIndexPath& indexPath) override {
        appearing.push_back(indexPath);
        // Starts from the item's final attributes, copied so the changes below do not alter the
        // ones given for its final place.
        auto attributes = layoutAttributesForItemAtIndexPath(indexPath)->copy();
        // One view width to the right and fully transparent: the cell animates from there into its
        // place.
        attributes->transform3D =
            CATransform3DMakeTranslation(collectionView()->bounds().size.width, 0, 0);
        attributes->alpha = 0;
        return attributes;
    }
};

TEST_F(UICollectionViewTest, AppearingItemsStartFromTheLayoutsInitialAttributes) {
    // The same 100-point rows as the fixture with only two items; a new view is made because the
    // layout is passed at creation.
    auto sliding = std::make_shared<SlidingLayout>();
    sliding->setItemSize({320, 100});
    sliding->setMinimumLineSpacing(0);
    source->counts = {2};
    view = makeCollectionView({0, 0, 320, 250}, source, sliding);
    // Lays out first so both items have cells before the update.
    view->layoutIfNeeded();
    // Drops animations recorded so far, so the two counted below come only from the update.
    UIViewAnimation::clearRecorded();
    // Kept to check that the reloaded item's old cell is animated.
    const auto reloaded = view->cellForItemAtIndexPath({0, 1});

    view->performBatchUpdates([&] {
        source->counts = {3};
        view->reloadItemsAtIndexPaths({{0, 1}});
        view->insertItemsAtIndexPaths({{0, 1}});
    });
    // Inserting at 1 moves the reloaded item to 2; both appear, so the hook is asked for 1 and
    // then 2.
    EXPECT_THAT(items(sliding->appearing), ElementsAre(1, 2));
    const auto inserted = view->cellForItemAtIndexPath({0, 1});
    // It ends in place, having animated from the right and from transparent.
    EXPECT_EQ(inserted->alpha(), 1);
    EXPECT_EQ(inserted->transform(), CGAffineTransformIdentity);
    // The new cells come in; the reloaded item's old cell fades out.
    ASSERT_EQ(UIViewAnimation::recorded().size(), 2u);
    // The first animation moves the inserted cell in over the update duration and leaves item 0's
    // cell alone; the second changes the reloaded item's old cell.
    EXPECT_EQ(UIViewAnimation::recorded()[0].duration, UICollectionView::kUpdateAnimationDuration);
    EXPECT_TRUE(UIViewAnimation::recorded()[0].changed(*inserted));
    EXPECT_TRUE(UIViewAnimation::recorded()[1].changed(*reloaded));
    EXPECT_FALSE(UIViewAnimation::recorded()[0].changed(*view->cellForItemAtIndexPath({0, 0})));
}

TEST_F(UICollectionViewTest, TapsSelectWithTheDelegatesConsent) {
    // Each tap asks shouldSelect first, and selecting item 2 deselects item 1, so one item stays
    // selected.
    view->simulateTapOnItemAtIndexPath({0, 1});
    view->simulateTapOnItemAtIndexPath({0, 2});
    // IsSupersetOf passes whatever other calls are recorded around these.
    EXPECT_THAT(source->events, testing::IsSupersetOf({"shouldSelect {0, 1}", "didSelect {0, 1}",
                                                       "shouldSelect {0, 2}", "didDeselect {0, 1}",
                                                       "didSelect {0, 2}"}));
    EXPECT_THAT(view->indexPathsForSelectedItems(), ElementsAre(NSIndexPath{0, 2}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 1})->isSelected());

    // A refused tap returns false and stops after shouldSelect.
    source->refuseSelection = true;
    source->events.clear();
    EXPECT_FALSE(view->simulateTapOnItemAtIndexPath({0, 0}));
    EXPECT_THAT(source->events, ElementsAre("shouldSelect {0, 0}"));

    // In code: the delegate hears nothing; a cell scrolled back into sight shows its state.
    source->events.clear();
    // Scrolling to 1000 and back sends rows 0 to 2 through reuse, so the cells shown again take
    // their state from the view's selection.
    view->deselectItemAtIndexPath({0, 2}, false);
    view->selectItemAtIndexPath(NSIndexPath{0, 0}, false, UICollectionViewScrollPositionNone);
    view->setContentOffset({0, 1000});
    view->setContentOffset({0, 0});
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 0})->isSelected());
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 2})->isSelected());
    EXPECT_THAT(source->events, testing::Not(testing::Contains(testing::HasSubstr("Select"))));

    // reloadData clears the selection.
    view->reloadData();
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
}

TEST_F(UICollectionViewTest, ATapInAWindowSelectsTheItemUnderIt) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->addSubview(view);
    // Offset 300 puts rows 3 to 5 in sight.
    view->setContentOffset({0, 300});
    ASSERT_EQ(view->gestureRecognizers().size(), 1u);
    // 150 points down the visible area: the content's 450.
    view->gestureRecognizers()[0]->recognize({10, 450});
    // Content point 450 falls in row 4, 400 to 500.
    EXPECT_THAT(view->indexPathsForSelectedItems(), ElementsAre(NSIndexPath{0, 4}));
}

TEST_F(UICollectionViewTest, ScrollsToAnItemAtTheAskedPosition) {
    // Item 50 spans 5000 to 5100; centring its middle 5050 in 250 points gives 5050 - 125 = 4925.
    view->scrollToItemAtIndexPath({0, 50}, UICollectionViewScrollPositionCenteredVertically, false);
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 4925));
    view->scrollToItemAtIndexPath({0, 50}, UICollectionViewScrollPositionTop, false);
    // Top puts 5000 at the top edge.
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 5000));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 50}));
    // Never past the end of the content.
    view->scrollToItemAtIndexPath({0, 99}, UICollectionViewScrollPositionTop, true);
    // Row 99 at the top would need 9900, past the largest offset 10000 - 250 = 9750, so the offset
    // stops there; advance(1) lets the animated scroll finish.
    advance(1);
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 9750));
}

// Stops every fling on a multiple of 100 points.
class SnappingLayout : public UICollectionViewFlowLayout {
  public:
    // The last velocity the view passed in.
    CGPoint velocity;
    CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposed,
                                                        CGPoint givenVelocity) override {
        velocity = givenVelocity;
        // Rounds to the nearest 100: 179.9 / 100 = 1.799 rounds to 2, giving 200.
        return {proposed.x, std::round(proposed.y / 100) * 100};
    }
};

TEST_F(UICollectionViewTest, AFlingAsksTheLayoutWhereToStop) {
    auto snapping = std::make_shared<SnappingLayout>();
    snapping->setItemSize({320, 100});
    // Line spacing stays at the layout's default here; the stop comes from the rounding alone.
    view = makeCollectionView({0, 0, 320, 250}, source, snapping);
    view->layoutIfNeeded();
    // The first argument moves the content 130 points down, and the second, -100, reaches the
    // layout as a velocity of 0.1.
    view->simulateDrag({0, -130}, {0, -100});
    advance(1);
    // 130 + 0.1 pt/ms for 499 ms = 179.9: the layout makes it 200.
    EXPECT_EQ(view->contentOffset(), CGPointMake(0, 200));
    // Compared within a tolerance because the velocity is floating point.
    EXPECT_NEAR(snapping->velocity.y, 0.1, 1e-9);
}

TEST_F(UICollectionViewTest, HeadersAreSupplementaryViewsInSight) {
    // A 40-point header before each section; a width of 0 still gives a full-width header, as the
    // frame below shows.
    layout->setHeaderReferenceSize({0, 40});
    source->counts = {1, 1};
    // reloadData picks up both the header size and the two sections.
    view->reloadData();
    const auto header =
        view->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(std::dynamic_pointer_cast<CountingHeader>(header));
    // Section 0 takes header 0 to 40 and item 40 to 140, so section 1's header starts at 140.
    EXPECT_EQ(header->frame(), CGRectMake(0, 140, 320, 40));
    // Both headers lie within the 250 points in sight, so both are asked for.
    EXPECT_THAT(source->headersAsked, ElementsAre(0, 1));
}

}  // namespace
