#include <algorithm>

#include <gmock/gmock.h>

#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Live/QVLivestreamViewController.h"
#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLivestreamTableViewCell.h"
#include "app/Views/QVSearchGenreShowTableViewCell.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIStatusBarWindow.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/Keyboard.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/ui/render/GlyphTesting.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

using namespace lumora::test;

// The search screen and the live list drawn with the devserver's images, on a small and a large
// phone and a large pad, each opened over a home screen as the app opens them (a presented stack
// on a phone, a sheet on a pad). LUMORA_PICTURES_DIR keeps the pictures.
class SearchAndLivePicturesTest : public PicturesTest {
  protected:
    void SetUp() override { startServer(); }

    // `screen` opened over a home screen the way the home screen's header opens it.
    void presentOverHome(const std::shared_ptr<QVBaseViewController>& screen) {
        home = std::make_shared<QVBaseViewController>();
        showAsRoot(home);
        home->view()->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
        QVSheetOrStack::present<QVNavigationViewController>(*home, screen);
        // The presentation, or the sheet's fade, slide and bounce.
        advance(2);
    }

    // The share of the view's pixels (at scale 2) unlike both the loading charcoal and black.
    static double drawnShare(const CGBitmap& bitmap, const UIView& view) {
        const UIColor::RGBA charcoal = QVStyleHelper::loadingImageCharcoalColor()->rgba();
        const Pixel placeholder = {int(charcoal.red * 255), int(charcoal.green * 255),
                                   int(charcoal.blue * 255), 255};
        const CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        long drawn = 0;
        long all = 0;
        for (int y = int(frame.origin.y * 2); y < int(CGRectGetMaxY(frame) * 2); ++y) {
            for (int x = int(frame.origin.x * 2); x < int(CGRectGetMaxX(frame) * 2); ++x) {
                ++all;
                drawn += pixelNear(bitmap, x, y, placeholder, 6) ||
                                 pixelNear(bitmap, x, y, {0, 0, 0, 255}, 6)
                             ? 0
                             : 1;
            }
        }
        return all == 0 ? 0 : double(drawn) / double(all);
    }

    static bool pink(Pixel p) { return p.red > 200 && p.green < 60 && p.blue < 130; }

    std::shared_ptr<QVBaseViewController> home;
};

TEST_P(SearchAndLivePicturesTest, SearchResultsShowTilesAndTitles) {
    const auto screen = std::make_shared<QVSearchViewController>("vela-one");
    presentOverHome(screen);
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
    RunLoop::main().drain();
    const CGBitmap bitmap = settledPicture("search-results");

    const auto cells = screen->tableView.lock()->visibleCells();
    ASSERT_GE(cells.size(), 3u);
    for (const auto& view : cells) {
        const auto cell = std::dynamic_pointer_cast<QVSearchGenreShowTableViewCell>(view);
        ASSERT_NE(cell, nullptr);
        const auto image = cell->showImageView.lock();
        const CGRect onScreen = image->convertRectToView(image->bounds(), nullptr);
        if (CGRectGetMaxY(onScreen) > UIScreen::mainScreen()->bounds().size.height) {
            continue;
        }
        EXPECT_GT(drawnShare(bitmap, *image), 0.5)
            << cell->showTitleLabel.lock()->text().value_or("");
        // The title sits beside the tile, inside the screen.
        const auto title = cell->showTitleLabel.lock();
        const CGRect titleFrame = title->convertRectToView(title->bounds(), nullptr);
        EXPECT_GE(titleFrame.origin.x, CGRectGetMaxX(onScreen));
        EXPECT_LE(CGRectGetMaxX(titleFrame), UIScreen::mainScreen()->bounds().size.width);
    }
}

TEST_P(SearchAndLivePicturesTest, SearchBrowsesChannelsAndGenresUnderPinkHeaders) {
    const auto screen = std::make_shared<QVSearchViewController>();
    presentOverHome(screen);
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
    RunLoop::main().drain();
    const CGBitmap bitmap = settledPicture("search-browse");
    const auto header = screen->tableView.lock()->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    const CGRect frame = header->convertRectToView(header->bounds(), nullptr);
    bool foundPink = false;
    for (int y = int(frame.origin.y * 2); y < int(CGRectGetMaxY(frame) * 2) && !foundPink; ++y) {
        for (int x = int(frame.origin.x * 2); x < int(CGRectGetMaxX(frame) * 2) && !foundPink;
             ++x) {
            foundPink = pink(pixelAt(bitmap, x, y));
        }
    }
    EXPECT_TRUE(foundPink);
}

TEST_P(SearchAndLivePicturesTest, TheLiveListShowsLogosStartTimesAndTitles) {
    const std::string host = "https://127.0.0.1:" + std::to_string(server->port());
    nlohmann::json channels = nlohmann::json::array();
    const char* names[] = {"vela-one", "vela-two", "vela-docs", "vela-kids"};
    const char* titles[] = {"Evening News", "Inspector Quill", "Deep Time: The Ice Ages",
                            "Pip and the Robots"};
    const char* starts[] = {"20:05", "20:35", "21:05", "21:35"};
    for (int index = 0; index < 4; ++index) {
        channels.push_back(
            {{"title", names[index]},
             {"displayName", names[index]},
             {"active", true},
             {"logo",
              host + "/images/channels/" + names[index] + "/logo.png?w=%5Bwidth%5D&h=%5Bheight%5D"},
             {"videoRenditions",
              {{"videoCloud",
                {{"hlsUrl", host + "/media/live/" + names[index] + "/master.m3u8"}}}}},
             {"broadcasts",
              {{{"title", titles[index]},
                {"startDate", std::string("2023-11-14T") + starts[index] + ":00Z"},
                {"endDate", "2023-11-14T23:59:00Z"}}}}});
    }
    server->overrideResponse("live-epg", {.body = nlohmann::json{{"channels", channels}}.dump()});
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(0));
    const auto screen = std::make_shared<QVLivestreamViewController>();
    presentOverHome(screen);
    ASSERT_TRUE(runUntil([&] { return screen->activeChannels().size() == 4; }));
    RunLoop::main().drain();
    const CGBitmap bitmap = settledPicture("live-list");
    NSTimeZone::resetDefaultTimeZone();

    const auto cells = screen->livestreamTableView.lock()->visibleCells();
    ASSERT_EQ(cells.size(), 4u);
    const auto first = std::static_pointer_cast<QVLivestreamTableViewCell>(cells.front());
    EXPECT_EQ(first->startTimeLabel.lock()->text(), "Started at 8:05pm");
    for (const auto& view : cells) {
        const auto cell = std::static_pointer_cast<QVLivestreamTableViewCell>(view);
        const auto logo = cell->providerImageView.lock();
        EXPECT_NE(logo->image(), nullptr);
        EXPECT_GT(drawnShare(bitmap, *logo), 0.02);
        const auto text = cell->textView.lock();
        EXPECT_GT(drawnShare(bitmap, *text), 0.02);
    }
}

// The keyboard covers the foot of the screen (on a pad, of the sheet, which stays where it is);
// the table scrolled to its end still shows its last row whole above the keyboard.
TEST_P(SearchAndLivePicturesTest, TheLastRowScrollsIntoSightAboveTheKeyboard) {
    const auto screen = std::make_shared<QVSearchViewController>();
    presentOverHome(screen);
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
    const auto onScreen = [](const UIView& view) {
        return view.convertRectToView(view.bounds(), nullptr);
    };
    const CGRect placed = onScreen(*screen->view());
    ASSERT_TRUE(screen->searchTextField.lock()->becomeFirstResponder());
    advance(1);
    EXPECT_EQ(onScreen(*screen->view()), placed);

    const auto table = screen->tableView.lock();
    // Twice: rows measured as they come into sight may lengthen the content.
    for (int drag = 0; drag < 2; ++drag) {
        ASSERT_EQ(Finger::drag(*table, {0, -5000}), TapOutcome::Delivered);
        advance(3);
    }
    const long section = table->numberOfSections() - 1;
    ASSERT_GE(section, 0);
    const auto last =
        NSIndexPath::indexPathForRow(table->numberOfRowsInSection(section) - 1, section);
    const CGRect row = table->convertRectToView(table->rectForRowAtIndexPath(last), nullptr);
    const CGRect keyboard = UIKeyboard::shared().frame();
    EXPECT_LE(CGRectGetMaxY(row), keyboard.origin.y + 0.5);
    EXPECT_GE(row.origin.y, onScreen(*table).origin.y);
    settledPicture("search-keyboard-end");
}

// Each script drawn in its own glyphs (emoji in colour), the caret after the query's logical end:
// at its left when it is written right to left.
TEST_P(SearchAndLivePicturesTest, AQueryTypedInAnyScriptIsDrawnInTheField) {
    const auto screen = std::make_shared<QVSearchViewController>();
    presentOverHome(screen);
    ASSERT_TRUE(runUntil([&] { return screen->allShows() != nullptr; }));
    const auto field = screen->searchTextField.lock();
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Case {
        const char* script;
        const char* query;
        std::size_t glyphs;  // at least, as separate runs of ink
        bool missing;
        bool rightToLeft;
        bool colour;
    };
    const std::vector<Case> cases = {
        {"latin", "harb", 4, false, false, false},
        {"han", "東京", 2, false, false, false},
        {"kana", "かな", 2, false, false, false},
        {"hangul", "한국", 2, false, false, false},
        {"thai", "ไทย", 2, false, false, false},
        {"arabic", "مرحبا", 1, false, true, false},
        {"hebrew", "ישראל", 4, false, true, false},
        {"devanagari", "हिन्दी", 1, false, false, false},
        {"emoji", "🎬🍿", 2, false, false, true},
        // What the test must catch: a character no font has.
        {"unassigned", "\U0010FFFD", 1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        field->setText("");
        ASSERT_EQ(Keyboard::type(c.query), TypingOutcome::Taken);
        const CGBitmap bitmap = settledPicture(std::string("search-script-") + c.script);
        const CGRect frame = field->convertRectToView(field->bounds(), nullptr);
        const CGFloat scale = UIScreen::mainScreen()->scale();
        // On the smallest phone the field reaches up under the status bar, whose ink isn't its.
        const CGFloat top = std::max(frame.origin.y, UIStatusBarWindow::height);
        auto boxes = inkBoxes(bitmap, int(frame.origin.x * scale), int(top * scale),
                              int(CGRectGetMaxX(frame) * scale), int(CGRectGetMaxY(frame) * scale));
        // The caret is no glyph.
        const CGRect caret = field->convertRectToView(field->caretRect(), nullptr);
        std::erase_if(boxes, [&](const InkBox& box) {
            return box.right - box.left <= int(std::ceil(caret.size.width * scale)) + 1 &&
                   std::abs(box.left - caret.origin.x * scale) <= 2;
        });
        ASSERT_GE(boxes.size(), c.glyphs);
        EXPECT_EQ(holdsMissingGlyphBox(bitmap, boxes), c.missing);

        const CGFloat inkLeft = CGFloat(boxes.front().left) / scale;
        const CGFloat inkRight = CGFloat(boxes.back().right) / scale;
        if (c.rightToLeft) {
            EXPECT_LE(CGRectGetMaxX(caret), inkLeft + 1);
        } else {
            // Some vowel signs reach past their advance, and the caret's ink then joins theirs.
            EXPECT_GE(CGRectGetMaxX(caret), inkRight - 1);
        }
        int coloured = 0;
        for (int y = int(top * scale); y < int(CGRectGetMaxY(frame) * scale); ++y) {
            for (int x = boxes.front().left; x < boxes.back().right; ++x) {
                const Pixel p = pixelAt(bitmap, x, y);
                coloured +=
                    std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 100
                        ? 1
                        : 0;
            }
        }
        EXPECT_EQ(coloured > 20, c.colour) << coloured << " coloured pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SearchAndLivePicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace
