/*
 * Draws the show page and its two sheets, the episode details and the show synopsis, for each
 * picture device. After each picture settles, the tests check where the parts fall on screen.
 * `serveShowPages` starts the local server, points the ad server at it and signs a viewer in.
 * `openNightWard` then loads the page. Three helpers carry the geometry: `onScreen` turns a view's
 * bounds into window coordinates, `inside` checks that one rect is inside another, and `overlap`
 * checks that two rects cross. `inside` and `overlap` both allow half a point of slack, so
 * rounding does not fail a layout.
 */
#include <gmock/gmock.h>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Show/QVEpisodeMoreInfoViewController.h"
#include "app/Controllers/Show/QVShowSynopsisViewController.h"
#include "app/DataSources/QVShowDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"
#include "app/Views/Show/QVShowExtraCollectionViewCell.h"
#include "app/Views/Show/QVShowHeroCollectionViewCell.h"
#include "platform/ads/AdBannerView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/testing/ViewFinder.h"
#include "shared/Models/QVSingleShow.h"
#include "tests/app/Controllers/Show/NightWardPage.h"

namespace {

using namespace lumora::test;

// The show page and its two sheets drawn with the devserver's show, images and ad, on a small
// and a large phone and a large pad. LUMORA_PICTURES_DIR keeps the pictures.
class QVShowPicturesTest : public PicturesTest {
  protected:
    void SetUp() override { serveShowPages(*this); }

    // `view`'s frame on the screen.
    static CGRect onScreen(const UIView& view) {
        // Passing `nullptr` as the target view converts the rect into the window's base
        // coordinates, so views in different parents can be compared.
        return view.convertRectToView(view.bounds(), nullptr);
    }

    // `view` is in sight: shown, with an area, and inside `outer` on the screen.
    static void expectShownInside(const UIView& view, const UIView& outer, const char* what) {
        EXPECT_FALSE(view.isHidden()) << what;
        EXPECT_GT(view.frame().size.width, 0) << what;
        EXPECT_GT(view.frame().size.height, 0) << what;
        // The first three checks use the view's own frame, which is in its parent's coordinates.
        // Containment uses screen coordinates.
        EXPECT_TRUE(inside(onScreen(view), onScreen(outer))) << what;
    }

    static bool overlap(const UIView& one, const UIView& other) {
        // The first rect is shrunk by half a point on each side before the test, so views that
        // only touch do not count as overlapping. A label ending at y 20 and a title starting at y
        // 20 give an inset label ending at 19.5, so there is no overlap.
        return CGRectIntersectsRect(CGRectInset(onScreen(one), 0.5, 0.5), onScreen(other));
    }

    // A sheet's synopsis reads in its text area, and the buttons close the sheet's foot.
    static void expectSheetText(const UIView& sheet, const UIScrollView& area, const UILabel& text,
                                const UIView& lastButton) {
        expectShownInside(area, sheet, "text area");
        EXPECT_GT(text.frame().size.height, 0);
        EXPECT_NE(text.text().value_or(""), "");
        // The last button's bottom edge must meet the sheet's bottom edge within half a point.
        EXPECT_NEAR(CGRectGetMaxY(onScreen(lastButton)), CGRectGetMaxY(onScreen(sheet)), 0.5);
        // The scrolling text must end at or above the top of the last button, so the buttons never
        // cover the text.
        EXPECT_LE(CGRectGetMaxY(onScreen(area)), onScreen(lastButton).origin.y);
    }

    static bool inside(const CGRect& inner, const CGRect& outer) {
        // Each edge may stick out by up to half a point. An inner x of -0.4 against an outer x of
        // 0 still counts as inside.
        return inner.origin.x >= outer.origin.x - 0.5 && inner.origin.y >= outer.origin.y - 0.5 &&
               CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) + 0.5 &&
               CGRectGetMaxY(inner) <= CGRectGetMaxY(outer) + 0.5;
    }

    std::shared_ptr<QVShowViewController> page;
};

TEST_P(QVShowPicturesTest, ThePageShowsItsHeroEpisodesAndAd) {
    page = openNightWard(*this);
    settledPicture("show-page");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const auto hero = ViewFinder().viewWithAccessibilityIdentifier("showHero");
    ASSERT_NE(hero, nullptr);
    const auto image = ViewFinder(hero).viewWithAccessibilityIdentifier("showHero.image");
    ASSERT_NE(image, nullptr);
    // The hero's picture fills the hero above its play strip, and has come.
    EXPECT_GT(image->frame().size.height, hero->frame().size.height / 2);
    EXPECT_NE(std::static_pointer_cast<UIImageView>(image)->image(), nullptr);
    const auto banner = std::static_pointer_cast<AdBannerView>(
        ViewFinder().viewWithAccessibilityIdentifier(AdBannerView::kAccessibilityIdentifier));
    // The banner is only required on phones. On a pad the test does not look for it.
    if (isPhone()) {
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(banner->creativeView()->image(), nullptr);
    }
    // The latest episode's button is in sight under the picture (on a pad, beside the title the
    // artwork prints at its left).
    const auto heroCell = std::static_pointer_cast<QVShowHeroCollectionViewCell>(hero);
    expectShownInside(*heroCell->playShowView.lock(), *hero, "play strip");
    expectShownInside(*heroCell->playShowButton.lock(), *heroCell->playShowView.lock(),
                      "play button");
    const bool pad = isPad();
    if (pad) {
        // On a pad the details container starts in the right half of the hero, clear of the title
        // in the artwork on the left.
        EXPECT_GE(onScreen(*heroCell->showDetailsContainer.lock()).origin.x,
                  hero->frame().size.width / 2);
    }
    // Each episode row's texts sit inside their row, one under the other.
    const auto cell = std::static_pointer_cast<QVShowEpisodeCollectionViewCell>(
        ViewFinder().viewWithAccessibilityIdentifier("episodeCell"));
    ASSERT_NE(cell, nullptr);
    const auto title = ViewFinder(cell).viewWithAccessibilityIdentifier("episodeCell.title");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->frame().size.height, 0);
    EXPECT_TRUE(inside(onScreen(*title), onScreen(*cell)));
    const auto showName = cell->showTitleLabel.lock();
    const auto date = cell->dateLabel.lock();
    // The show name and the date are each checked the same way: visible inside the row and clear
    // of the episode title.
    for (const auto& [label, what] : {std::pair{showName, "show"}, std::pair{date, "date"}}) {
        expectShownInside(*label, *cell, what);
        EXPECT_FALSE(overlap(*label, *title)) << what;
    }
    EXPECT_FALSE(overlap(*cell->episodeView.lock(), *showName));
    // The hero may start up to one point above the top of the screen, but it must not go past the
    // screen's other edges.
    EXPECT_TRUE(inside(onScreen(*hero), CGRectMake(0, -1, screen.size.width, screen.size.height)));
    // The close button ends the header bar, clear of the back button at its start.
    const auto close = ViewFinder().viewWithAccessibilityIdentifier("closeButton");
    ASSERT_NE(close, nullptr);
    // Starting in the right half and ending within the screen keeps the close button away from the
    // back button on the left.
    EXPECT_GT(onScreen(*close).origin.x, screen.size.width / 2);
    EXPECT_LE(CGRectGetMaxX(onScreen(*close)), screen.size.width);
    // The extras strip draws its tiles: the picture, then the texts below it.
    const auto list = page->collectionView.lock();
    // The Extras section is looked up in the page's section list, because its index is not fixed.
    // It is scrolled to the top without animation so the next picture shows it.
    list->scrollToItemAtIndexPath(
        {*page->showDataSource()->sectionList().indexOf(QVShowDataSource::Kind::Extras), 0},
        UICollectionViewScrollPositionTop, false);
    settledPicture("show-page-extras");
    const auto extra = std::static_pointer_cast<QVShowExtraCollectionViewCell>(
        ViewFinder().viewWithAccessibilityIdentifier("extraCell"));
    ASSERT_NE(extra, nullptr);
    expectShownInside(*extra->extraImageView.lock(), *extra, "extra picture");
    EXPECT_GT(extra->extraImageView.lock()->frame().size.height, extra->frame().size.height / 2);
    EXPECT_NE(extra->extraImageView.lock()->image(), nullptr);
    expectShownInside(*extra->titleLabel.lock(), *extra, "extra title");
    EXPECT_FALSE(overlap(*extra->extraImageView.lock(), *extra->titleLabel.lock()));
}

TEST_P(QVShowPicturesTest, TheEpisodeDetailsSheetFitsTheScreen) {
    page = openNightWard(*this);
    // The details sheet is opened for the first episode directly, without a tap.
    page->didSelectMoreInformationForVideo(page->showPage()->show->episodes.at(0), false);
    settledPicture("episode-details");
    const auto details = ViewFinder().viewWithAccessibilityIdentifier("episodeDetails");
    ASSERT_NE(details, nullptr);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Each listed view is searched for inside the details sheet and must lie fully on screen.
    for (const char* identifier : {"playNowButton", "cancelButton", "episodeDetails.title"}) {
        const auto view = ViewFinder(details).viewWithAccessibilityIdentifier(identifier);
        ASSERT_NE(view, nullptr) << identifier;
        EXPECT_TRUE(inside(onScreen(*view), screen)) << identifier;
    }
    const auto sheet = std::static_pointer_cast<QVEpisodeMoreInfoViewController>(
        page->currentActionSheet()->contentViewController);
    expectSheetText(*details, *sheet->scrollView.lock(), *sheet->synopsisLabel.lock(),
                    *sheet->cancelButton.lock());
}

TEST_P(QVShowPicturesTest, TheSynopsisSheetFitsTheScreen) {
    page = openNightWard(*this);
    // The synopsis sheet is opened directly, passing no sender.
    page->moreInformationTapped(nullptr);
    settledPicture("synopsis");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (const char* identifier : {"watchNowButton", "cancelButton", "synopsisLabel"}) {
        const auto view = ViewFinder().viewWithAccessibilityIdentifier(identifier);
        ASSERT_NE(view, nullptr) << identifier;
        EXPECT_TRUE(inside(onScreen(*view), screen)) << identifier;
    }
    const auto sheet = std::static_pointer_cast<QVShowSynopsisViewController>(
        page->currentActionSheet()->contentViewController);
    // The synopsis sheet's own view is the outer frame that its text area and buttons are measured
    // against.
    expectSheetText(*sheet->view(), *sheet->scrollView.lock(), *sheet->synopsisLabel.lock(),
                    *sheet->cancelButton.lock());
}

// One instance per picture device, each named by `pictureDeviceName`.
INSTANTIATE_TEST_SUITE_P(Devices, QVShowPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace
