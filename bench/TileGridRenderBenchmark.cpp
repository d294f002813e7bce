// Lays out and draws one screen of a 200-tile collection whose posters are already in the image
// loader's memory cache, at the phone and the pad size: what a frame costs while scrolling. Then
// the same screen drawn while every poster animates (a spring, a pulse, a fade by keyframes) under
// a spinning indicator: what a frame costs while things move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/images/ImageCache.h"
#include "platform/net/images/UIImageView+ImageLoading.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenRenderer.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"

namespace {

// The number of items the data source reports; only the cells on screen are built and drawn.
constexpr long kTiles = 200;
constexpr CGFloat kSpacing = 10;
// The number of distinct posters: items share them in turn, so 200 tiles need only 13 cached
// images.
constexpr int kPosters = 13;

// Item numbers wrap modulo kPosters, so item 14 gives poster 1's URL. The cache is filled with
// these same URLs, so every tile finds its image there.
NSURL posterURL(long item) {
    return *NSURL::URLWithString("https://images.test/shows/" + std::to_string(item % kPosters) +
                                 "/tile.jpg?w=344&h=194");
}

// A poster with a lit band, so the draw copies real pixels rather than one colour.
std::shared_ptr<UIImage> poster(int index) {
    // The shade rises by one per step along x or y and wraps every 256, giving diagonal bands.
    // Each poster is offset by 17 per index, so at (0, 0) poster 1 starts at shade 17.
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

    // Creates the image view on first use and keeps it. A reused cell keeps its view, so a dequeue
    // never stacks a second one, and the autoresizing mask keeps it sized to the content view.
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
    // Null until the first posterView() call.
    std::shared_ptr<UIImageView> poster_;
};

class PosterSource : public UICollectionViewDataSource {
  public:
    // Ignores the section argument: any section asked reports kTiles items.
    long numberOfItemsInSection(UICollectionView&, long) override { return kTiles; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override {
        // The cast is unchecked; it holds only because "Poster" is registered to PosterCell before
        // the data source is set.
        auto cell = std::static_pointer_cast<PosterCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier("Poster", indexPath));
        setImageWithURL(*cell->posterView(), posterURL(indexPath.item));
        return cell;
    }
};

// Every visible poster moves: it springs in from below, pulses in scale and fades by keyframes,
// the last two for ever; a spinner turns over the grid.
void animateVisiblePosters(UICollectionView& collection, UIView& window) {
    // visibleCells() is filled only after layout, so this must run after layoutIfNeeded().
    for (const auto& cell : collection.visibleCells()) {
        const auto posterView = std::static_pointer_cast<PosterCell>(cell)->posterView();
        const CGRect rest = posterView->frame();
        // The view is dropped 60 points below its place and the 0.8 s animation brings it back to
        // `rest`.
        posterView->setFrame(CGRectOffset(rest, 0, 60));
        UIView::animate(
            0.8, 0, 0.6, 0, UIViewAnimationOptionNone, [&] { posterView->setFrame(rest); },
            nullptr);
        auto pulse = CABasicAnimation::animationWithKeyPath("transform.scale");
        pulse->fromValue = CGFloat{0.9};
        pulse->toValue = CGFloat{1};
        pulse->autoreverses = true;
        pulse->repeatCount = HUGE_VALF;
        pulse->timingFunction = CAMediaTimingFunctionName::EaseInEaseOut;
        auto fade = CAKeyframeAnimation::animationWithKeyPath("opacity");
        fade->values = {CGFloat{1}, CGFloat{0.6}, CGFloat{1}};
        auto group = CAAnimationGroup::animation();
        // Both children run inside the group's 1.2 s cycle, which repeats without end. The pulse
        // goes 0.9 → 1 and autoreverses; the fade goes through 1, 0.6, 1.
        group->animations = {pulse, fade};
        group->duration = 1.2;
        group->repeatCount = HUGE_VALF;
        cell->layer()->addAnimation(group, "pulse");
    }
    const auto spinner =
        std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    // Centres the spinner in the window, over the grid, so it is part of every rendered frame.
    spinner->setCenter({CGRectGetMidX(window.bounds()), CGRectGetMidY(window.bounds())});
    window.addSubview(spinner);
    spinner->startAnimating();
}

// Each call installs its own device profile and renderer and refills the cache, so no state from
// an earlier benchmark is carried in.
void layOutAndDrawScreen(benchmark::State& state, CGSize screen, bool animated) {
    DeviceProfile profile = DeviceProfile::phone();
    profile.screenSize = screen;
    DeviceProfile::install(profile);
    UIRenderer::install();
    // Empties the cache first, so it holds just the kPosters images.
    ImageCache::shared().removeAllImages();
    for (int index = 0; index < kPosters; ++index) {
        ImageCache::shared().cacheImage(posterURL(index).absoluteString(), poster(index));
    }

    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const auto window = std::make_shared<UIWindow>(bounds);
    window->setBackgroundColor(UIColor::blackColor());
    const auto layout = std::make_shared<UICollectionViewFlowLayout>();
    // Wider than 600 points gives 4 columns, else 2. Phone 375: (375 − 3·10)/2 = 172.5 wide, 97.03
    // high. Pad 1024: (1024 − 5·10)/4 = 243.5 wide, 136.97 high.
    const CGFloat columns = screen.width > 600 ? 4 : 2;
    const CGFloat width = (screen.width - (columns + 1) * kSpacing) / columns;
    layout->setItemSize({width, width * 9 / 16});
    // Two insets plus columns − 1 gaps make the columns + 1 spacings subtracted above, so the
    // columns fill the width exactly.
    layout->setSectionInset({kSpacing, kSpacing, kSpacing, kSpacing});
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    const auto collection = std::make_shared<UICollectionView>(bounds, layout);
    collection->registerClass<PosterCell>("Poster");
    const auto source = std::make_shared<PosterSource>();
    collection->setDataSource(source);
    window->addSubview(collection);
    window->makeKeyAndVisible();

    if (animated) {
        // While this scope lives, animation time advances only when the loop sets the clock, so
        // each frame samples a chosen moment rather than wall time.
        ManualClockScope clock;
        // Lays out before animating, so the cells exist and their frames are the resting ones
        // captured as `rest`.
        window->layoutIfNeeded();
        animateVisiblePosters(*collection, *window);
        const double start = clock.clock().now();
        long frame = 0;
        ScreenRenderer renderer;
        for (auto _ : state) {
            // Frames of 1/60 s through the spring's 0.8 s, over and over: every animation is
            // sampled anew, and none ends.
            clock.clock().set(start + std::fmod(double(++frame) / 60, 0.8));
            benchmark::DoNotOptimize(renderer.render(2));
        }
        RunLoop::main().reset();
    } else {
        for (auto _ : state) {
            // A fresh layout each frame, as after a rotation or a reload.
            collection->reloadData();
            window->layoutIfNeeded();
            // DoNotOptimize keeps the snapshot from being dropped as unused, so the draw is
            // measured along with the layout.
            benchmark::DoNotOptimize(ScreenSnapshot::bitmapOfScreen(2));
        }
    }
    // Hides the window and empties the cache, so the next benchmark starts with neither.
    window->setHidden(true);
    ImageCache::shared().removeAllImages();
}

// Screen sizes are in points: 375 × 667 for the phone, 1024 × 1366 for the pad.
void BM_TileGridPhoneFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {375, 667}, false);
}
void BM_TileGridPadFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {1024, 1366}, false);
}
void BM_TileGridPhoneAnimatedFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {375, 667}, true);
}
void BM_TileGridPadAnimatedFrame(benchmark::State& state) {
    layOutAndDrawScreen(state, {1024, 1366}, true);
}

}  // namespace

// Results are reported in milliseconds per frame.
BENCHMARK(BM_TileGridPhoneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileGridPadFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileGridPhoneAnimatedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileGridPadAnimatedFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
