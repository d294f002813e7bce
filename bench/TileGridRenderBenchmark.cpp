// Lays out and draws one screen of a 200-tile collection whose posters are already in the image
// loader's memory cache, at the phone and the pad size: what a frame costs while scrolling.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/images/ImageCache.h"
#include "platform/net/images/UIImageView+ImageLoading.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"

namespace {

constexpr long kTiles = 200;
constexpr CGFloat kSpacing = 10;
constexpr int kPosters = 13;

NSURL posterURL(long item) {
    return *NSURL::URLWithString("https://images.test/shows/" + std::to_string(item % kPosters) +
                                 "/tile.jpg?w=344&h=194");
}

// A poster with a lit band, so the draw copies real pixels rather than one colour.
std::shared_ptr<UIImage> poster(int index) {
    CGBitmap bitmap(344, 194);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const auto shade = static_cast<std::uint32_t>((x + y + index * 17) & 0xFF);
            bitmap.setPixel(x, y, 0xFF000000u | shade << 16 | (0xFF - shade) << 8 | 0x60);
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap), 2);
}

class PosterCell : public UICollectionViewCell {
  public:
    using UICollectionViewCell::UICollectionViewCell;

    std::shared_ptr<UIImageView> posterView() {
        if (!poster_) {
            poster_ = std::make_shared<UIImageView>(contentView()->bounds());
            poster_->autoresizingMask =
                UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
            contentView()->addSubview(poster_);
        }
        return poster_;
    }

  private:
    std::shared_ptr<UIImageView> poster_;
};

class PosterSource : public UICollectionViewDataSource {
  public:
    long numberOfItemsInSection(UICollectionView&, long) override { return kTiles; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override {
        auto cell = std::static_pointer_cast<PosterCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier("Poster", indexPath));
        setImageWithURL(*cell->posterView(), posterURL(indexPath.item));
        return cell;
    }
};

void layOutAndDrawScreen(benchmark::State& state, CGSize screen) {
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenSize = screen;
    DeviceProfile::install(profile);
    UIRenderer::install();
    ImageCache::shared().removeAllImages();
    for (int index = 0; index < kPosters; ++index) {
        ImageCache::shared().cacheImage(posterURL(index).absoluteString(), poster(index));
    }

    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const auto window = std::make_shared<UIWindow>(bounds);
    window->setBackgroundColor(UIColor::blackColor());
    const auto layout = std::make_shared<UICollectionViewFlowLayout>();
    const CGFloat columns = screen.width > 600 ? 4 : 2;
    const CGFloat width = (screen.width - (columns + 1) * kSpacing) / columns;
    layout->setItemSize({width, width * 9 / 16});
    layout->setSectionInset({kSpacing, kSpacing, kSpacing, kSpacing});
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    const auto collection = std::make_shared<UICollectionView>(bounds, layout);
    collection->registerClass<PosterCell>("Poster");
    const auto source = std::make_shared<PosterSource>();
    collection->setDataSource(source);
    window->addSubview(collection);
    window->makeKeyAndVisible();

    for (auto _ : state) {
        // A fresh layout each frame, as after a rotation or a reload.
        collection->reloadData();
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(ScreenSnapshot::bitmapOfScreen(2));
    }
    window->setHidden(true);
    ImageCache::shared().removeAllImages();
}

void BM_TileGridPhoneFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {375, 667});
}
void BM_TileGridPadFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {1024, 1366});
}

}  // namespace

BENCHMARK(BM_TileGridPhoneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileGridPadFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
