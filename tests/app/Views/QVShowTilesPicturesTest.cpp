/*
 * Tests that show posters, fetched over HTTPS from a locally started devserver, are drawn into the
 * tiles of a scrolled two-column grid. The fixture starts the server, makes the shared HTTP client
 * trust its certificate and empties the shared image cache. showGrid then builds a window, a flow
 * layout and a ShowTileSource, whose cells ask for poster URLs sized at twice their point size.
 * Each test spins the main run loop until the loads settle, snapshots the screen at scale 2 and
 * measures how much of each poster differs from the loading charcoal. TearDown resets the window,
 * HTTP client, run loop, image cache, text layout engine and server, so no test inherits another's
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVBaseCollectionViewCell.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "services/devserver/DevServer.h"
#include "tests/app/Helpers/DeviceProfileScope.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

using namespace lumora::devserver;

// slug names the poster's path on the server; name is the caption drawn under the poster.
struct Show {
    const char* slug;
    const char* name;
};

// Shows of the devserver's catalogue.
const std::vector<Show> kShows = {
    {"night-ward", "Night Ward"},
    {"harbour-lights", "Harbour Lights"},
    {"cold-ledger", "Cold Ledger"},
    {"deep-time", "Deep Time"},
    {"flatmates", "Flatmates"},
    {"wild-coasts", "Wild Coasts"},
    {"kitchen-duel", "Kitchen Duel"},
    {"market-day", "Market Day"},
    {"island-escape", "Island Escape"},
    {"inspector-quill", "Inspector Quill"},
    {"backyard-rescue", "Backyard Rescue"},
    {"starlight-academy", "Starlight Academy"},
    {"pip-and-the-robots", "Pip and the Robots"},
};

// Gutter in points, used for the section insets and for both line and interitem spacing.
constexpr CGFloat kSpacing = 10;
// Strip under each poster that holds the name label; it is added to the poster height to give the
// item height.
constexpr CGFloat kTitleHeight = 24;

// A show's poster over the loading charcoal, its name underneath.
class ShowTileCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    // The subviews are made only on the first call, so a cell that is dequeued again keeps its
    // views and only reloads the URL and caption; setNeedsLayout lets layoutSubviews place them at
    // the cell's current size.
    void show(const Show& show, const NSURL& poster) {
        if (!poster_) {
            poster_ = std::make_shared<QVPlaceHolderImageView>();
            contentView()->addSubview(poster_);
            title_ = std::make_shared<UILabel>();
            contentView()->addSubview(title_);
        }
        poster_->loadImageWithURL(poster);
        title_->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::OverlayCaption, show.name));
        setNeedsLayout();
    }

    void layoutSubviews() override {
        QVBaseCollectionViewCell::layoutSubviews();
        const CGSize size = bounds().size;
        // The poster fills the cell except the bottom kTitleHeight; the label sits 4 points into
        // that strip, inset 2 points on each side and 18 high.
        poster_->setFrame(CGRectMake(0, 0, size.width, size.height - kTitleHeight));
        title_->setFrame(CGRectMake(2, size.height - kTitleHeight + 4, size.width - 4, 18));
    }

    // Lets the tests wait for the poster's image and find its pixels on screen.
    const std::shared_ptr<QVPlaceHolderImageView>& poster() const { return poster_; }

  private:
    std::shared_ptr<QVPlaceHolderImageView> poster_;
    std::shared_ptr<UILabel> title_;
};

class ShowTileSource : public UICollectionViewDataSource {
  public:
    ShowTileSource(std::string host, CGSize posterSize)
        : host_(std::move(host)), posterSize_(posterSize) {}

    // Forty items is more than the thirteen shows, so the shows repeat and there are enough rows
    // to scroll.
    long numberOfItemsInSection(UICollectionView&, long) override { return 40; }

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override {
        // Relies on showGrid registering ShowTileCell under "ShowTile", so every dequeued cell is
        // of that class.
        auto cell = std::static_pointer_cast<ShowTileCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier("ShowTile", indexPath));
        // Items wrap over kShows: item 13 is night-ward again and item 14 is harbour-lights.
        const Show& show = kShows[static_cast<std::size_t>(indexPath.item) % kShows.size()];
        cell->show(show, posterURL(show));
        return cell;
    }

  private:
    NSURL posterURL(const Show& show) const {
        // Pixel sizes are twice the point size, truncated: a 172.5 × 97.03 poster asks for
        // w=345&h=194.
        const auto pixels = [](CGFloat points) { return std::to_string(int(points * 2)); };
        // Gives host/images/shows/<slug>/tile.jpg?w=…&h=…; the failing-poster test overrides
        // exactly this path for night-ward.
        return *NSURL::URLWithString(host_ + "/images/shows/" + show.slug +
                                     "/tile.jpg?w=" + pixels(posterSize_.width) +
                                     "&h=" + pixels(posterSize_.height));
    }

    std::string host_;
    CGSize posterSize_;
};

// Posters fetched over HTTPS from the devserver into a scrolled grid, on the real clock.
class QVShowTilesPicturesTest : public testing::Test {
  protected:
    // The device profile is set when the fixture is built, so the screen bounds read by showGrid
    // are already fixed; it is held for the fixture's lifetime.
    QVShowTilesPicturesTest() : device_(regularPhone()) {}

    void SetUp() override {
        server_ = DevServer::start();
        HTTPClient::shared().setTrustedCertificatesPEM(server_->certificatePEM());
        HTTPClient::shared().setTimeoutInterval(10);
        // An empty cache makes every poster come from the server rather than from an earlier test.
        ImageCache::shared().removeAllImages();
        UIRenderer::install();
    }
    void TearDown() override {
        window_->setHidden(true);
        window_.reset();
        HTTPClient::resetShared();
        RunLoop::main().reset();
        ImageCache::shared().removeAllImages();
        TextLayoutEngine::install(nullptr);
        server_.reset();
    }

    std::shared_ptr<UICollectionView> showGrid() {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        window_ = std::make_shared<UIWindow>(screen);
        window_->setBackgroundColor(QVStyleHelper::blackColor());
        // Two columns share the width with three gutters (left inset, middle, right inset): a
        // 375-point screen gives (375 − 30) / 2 = 172.5 points per tile and a 16:9 poster of
        // 97.03.
        const CGFloat width = (screen.size.width - 3 * kSpacing) / 2;
        const CGSize posterSize = {width, width * 9 / 16};
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setItemSize({width, posterSize.height + kTitleHeight});
        layout->setSectionInset({kSpacing, kSpacing, kSpacing, kSpacing});
        layout->setMinimumLineSpacing(kSpacing);
        layout->setMinimumInteritemSpacing(kSpacing);
        auto grid = std::make_shared<UICollectionView>(screen, layout);
        grid->setBackgroundColor(QVStyleHelper::blackColor());
        grid->registerClass<ShowTileCell>("ShowTile");
        // Posters are requested from the loopback address on the port the server was started on.
        source_ = std::make_shared<ShowTileSource>(
            "https://127.0.0.1:" + std::to_string(server_->port()), posterSize);
        grid->setDataSource(source_);
        window_->addSubview(grid);
        window_->makeKeyAndVisible();
        // Laying out before returning makes the grid dequeue its first visible cells, which starts
        // their poster loads.
        window_->layoutIfNeeded();
        return grid;
    }

    // The cast holds because the grid only ever dequeues ShowTileCell.
    static std::vector<std::shared_ptr<ShowTileCell>> visibleTiles(UICollectionView& grid) {
        std::vector<std::shared_ptr<ShowTileCell>> tiles;
        for (const auto& cell : grid.visibleCells()) {
            tiles.push_back(std::static_pointer_cast<ShowTileCell>(cell));
        }
        return tiles;
    }

    // The share of the poster's on-screen pixels that differ from the loading charcoal.
    static double shareUnlikeCharcoal(const CGBitmap& bitmap, const UIView& poster) {
        const UIColor::RGBA charcoal = QVStyleHelper::loadingImageCharcoalColor()->rgba();
        // The charcoal's components are scaled to bytes, truncated, and made opaque to compare
        // against snapshot pixels.
        const Pixel placeholder = {int(charcoal.red * 255), int(charcoal.green * 255),
                                   int(charcoal.blue * 255), 255};
        // The poster's bounds are converted to window coordinates and doubled to match the scale-2
        // snapshot; rows are clamped to the bitmap, so a tile cut by the screen edge is measured
        // only on its visible rows.
        const CGRect frame = poster.convertRectToView(poster.bounds(), nullptr);
        const int top = std::max(0, int(frame.origin.y * 2));
        const int bottom = std::min(bitmap.height, int(CGRectGetMaxY(frame) * 2));
        long unlike = 0;
        long all = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = int(frame.origin.x * 2); x < int(CGRectGetMaxX(frame) * 2); ++x) {
                ++all;
                // A pixel counts as charcoal when pixelNear finds it within a tolerance of 6 of
                // the placeholder.
                unlike += pixelNear(bitmap, x, y, placeholder, 6) ? 0 : 1;
            }
        }
        // A poster with no on-screen pixels gives 0, the same as all charcoal.
        return all == 0 ? 0 : double(unlike) / double(all);
    }

    std::unique_ptr<DevServer> server_;
    DeviceProfileScope device_;
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<ShowTileSource> source_;
};

TEST_F(QVShowTilesPicturesTest, PostersLandInTilesScrolledIntoView) {
    const auto grid = showGrid();
    // Scrolling down 420 points and laying out again makes visibleCells reflect the new offset.
    grid->setContentOffset({0, 420});
    window_->layoutIfNeeded();
    const auto tiles = visibleTiles(*grid);
    // At least eight tiles keeps several rows of posters under test.
    ASSERT_GE(tiles.size(), 8u);
    // Spins the main run loop for up to 10 seconds until every visible tile's poster has an image.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            return std::all_of(tiles.begin(), tiles.end(),
                               [](const auto& tile) { return tile->poster()->image() != nullptr; });
        },
        10));

    // The scale-2 snapshot is also written to the temp directory as a PNG to look at when a check
    // fails.
    const CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(2);
    CairoBitmap::writePNG(bitmap, std::filesystem::temp_directory_path() / "tiles-phone.png");

    // Scrolled: the first rows are gone and later shows took their place.
    EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(),
                             [&](const auto& tile) { return tile->frame().origin.y < 420 - 100; }));
    // More than half of each poster must differ from charcoal, so the image was actually drawn and
    // not just set.
    for (const auto& tile : tiles) {
        EXPECT_GT(shareUnlikeCharcoal(bitmap, *tile->poster()), 0.5)
            << "tile at y " << tile->frame().origin.y;
    }
    // The gutter between the columns shows the black background.
    EXPECT_TRUE(pixelNear(bitmap, 375, 400, {0, 0, 0, 255}, 4));
}

// night-ward is item 0 (and 13, 26, 39); only its poster gets a 404.
TEST_F(QVShowTilesPicturesTest, APosterThatFailsLeavesItsTileCharcoal) {
    server_->overrideResponse("/images/shows/night-ward/tile.jpg", {.status = 404});
    const auto grid = showGrid();
    // Once the client has no active tasks, five more run-loop turns let completion work deliver
    // images and redraw before the snapshot.
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return HTTPClient::shared().activeTaskCount() == 0; }, 10));
    for (int turn = 0; turn < 5; ++turn) {
        RunLoop::main().runOnce();
    }

    const CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(2);
    // The first and second items: night-ward with the failed poster, and harbour-lights as the
    // working neighbour.
    const auto first = std::static_pointer_cast<ShowTileCell>(grid->cellForItemAtIndexPath({0, 0}));
    const auto second =
        std::static_pointer_cast<ShowTileCell>(grid->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    // Under 1% changed means the failed tile stayed charcoal; over half changed means its
    // neighbour's poster was drawn.
    EXPECT_LT(shareUnlikeCharcoal(bitmap, *first->poster()), 0.01);
    EXPECT_GT(shareUnlikeCharcoal(bitmap, *second->poster()), 0.5);
}

}  // namespace
