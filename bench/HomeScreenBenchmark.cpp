// The home screen's collection with a 2,000-show dashboard in 50 sections (grids and belts),
// a hero and a finish-watching strip, every image already in the loader's memory cache: how long
// the first screen takes from the dashboard model to a laid-out and drawn frame, and what one
// scroll step (a new offset, layout and a drawn frame) costs, at the phone and the pad size, and
// on the two pads turned to landscape; and one drawn frame of another such screen pushed over it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/DataSources/QVDashboardDataSource.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreenTransition.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenRenderer.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVSection.h"
#include "shared/Models/QVShow.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVVideoObject.h"

namespace {

constexpr int kSections = 50;
constexpr int kShowsPerSection = 40;
constexpr int kArtworks = 13;
// One frame of a brisk scroll at 120 Hz.
constexpr CGFloat kScrollStep = 16;

std::string artworkURL(const std::string& kind, int index) {
    return "https://images.test/" + kind + "/" + std::to_string(index % kArtworks) + ".jpg";
}

// Artwork with a lit band, so drawing copies real pixels rather than one colour.
std::shared_ptr<UIImage> artwork(int index, int width, int height) {
    CGBitmap bitmap(width, height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const auto shade = static_cast<std::uint32_t>((x + y + index * 17) & 0xFF);
            bitmap.setPixel(x, y, 0xFF000000u | shade << 16 | (0xFF - shade) << 8 | 0x60);
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap), 2);
}

void cacheArtwork() {
    ImageCache::shared().removeAllImages();
    for (int index = 0; index < kArtworks; ++index) {
        ImageCache::shared().cacheImage(artworkURL("tiles", index), artwork(index, 400, 300));
        ImageCache::shared().cacheImage(artworkURL("heroes", index), artwork(index, 1200, 800));
        ImageCache::shared().cacheImage(artworkURL("videos", index), artwork(index, 600, 340));
    }
}

std::shared_ptr<QVShow> show(int index) {
    auto made = std::make_shared<QVShow>();
    made->showId = "show-" + std::to_string(index);
    made->name = "Show " + std::to_string(index);
    made->overlayTitle =
        index % 3 == 0 ? std::optional<std::string>("Title " + *made->name) : std::nullopt;
    made->images = std::make_shared<QVImageSet>();
    made->images->showTile = NSURL::URLWithString(artworkURL("tiles", index));
    made->images->dashboardHero = NSURL::URLWithString(artworkURL("heroes", index));
    return made;
}

std::shared_ptr<QVDashboard> dashboard() {
    auto made = std::make_shared<QVDashboard>();
    made->heroItem = show(0);
    int next = 0;
    for (int index = 0; index < kSections; ++index) {
        auto section = std::make_shared<QVSection>();
        section->title = "Section " + std::to_string(index);
        section->presentationStyle = index % 3 == 2 ? QVSectionPresentationStyle::TileHorizontal
                                                    : QVSectionPresentationStyle::TileLandscape;
        for (int item = 0; item < kShowsPerSection; ++item) {
            section->items.push_back(show(next++));
        }
        made->sections.push_back(std::move(section));
    }
    return made;
}

std::shared_ptr<QVUserHistory> history() {
    auto made = std::make_shared<QVUserHistory>();
    for (int index = 0; index < 8; ++index) {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "video-" + std::to_string(index);
        video->showTitle = "Show " + std::to_string(index);
        video->name = "Episode " + std::to_string(index);
        video->duration = 1800;
        video->images = std::make_shared<QVImageSet>();
        video->images->videoTile = NSURL::URLWithString(artworkURL("videos", index));
        made->history.push_back(std::move(video));
    }
    return made;
}

struct Home {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UICollectionView> collection;
    std::shared_ptr<QVDashboardDataSource> source;
};

Home showHome(const std::shared_ptr<QVDashboard>& model,
              const std::shared_ptr<QVUserHistory>& watching) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    Home home;
    home.window = std::make_shared<UIWindow>(bounds);
    home.collection =
        std::make_shared<UICollectionView>(bounds, std::make_shared<UICollectionViewFlowLayout>());
    home.source = std::make_shared<QVDashboardDataSource>();
    home.source->topInset = 64;
    home.source->setupWithDashboardData(model, watching);
    home.source->registerWithCollectionView(*home.collection);
    home.window->addSubview(home.collection);
    home.window->makeKeyAndVisible();
    home.window->layoutIfNeeded();
    return home;
}

void setUpDevice(CGSize screen, bool pad) {
    DeviceProfile profile = pad ? DeviceProfile::pad() : DeviceProfile::phone();
    profile.screenSize = screen;
    DeviceProfile::install(profile);
    UIRenderer::install();
    QVRegisterNibs();
    cacheArtwork();
}

// The first screen from the model: laid out, and drawn when `draw` says so.
void firstScreen(benchmark::State& state, CGSize screen, bool pad, bool draw) {
    setUpDevice(screen, pad);
    const auto model = dashboard();
    const auto watching = history();
    for (auto _ : state) {
        const Home home = showHome(model, watching);
        // The hero asks for its art on the turn after it is laid out.
        if (draw) {
            RunLoop::main().runOnce();
            benchmark::DoNotOptimize(ScreenSnapshot::bitmapOfScreen(2));
        }
        state.PauseTiming();
        if (!draw) {
            // Untimed, so what the layout asked for does not pile up for the next benchmark.
            RunLoop::main().runOnce();
        }
        home.window->setHidden(true);
        state.ResumeTiming();
    }
    ImageCache::shared().removeAllImages();
}

void scrollStep(benchmark::State& state, CGSize screen, bool pad) {
    setUpDevice(screen, pad);
    const Home home = showHome(dashboard(), history());
    const CGFloat bottom = home.collection->contentSize().height - screen.height;
    CGFloat offset = 0;
    // The frame kept between draws, as the screen's feed keeps it.
    ScreenRenderer renderer;
    for (auto _ : state) {
        offset = offset + kScrollStep > bottom ? 0 : offset + kScrollStep;
        home.collection->setContentOffset({0, offset});
        home.window->layoutIfNeeded();
        RunLoop::main().runOnce();
        benchmark::DoNotOptimize(renderer.render(2));
    }
    home.window->setHidden(true);
    ImageCache::shared().removeAllImages();
}

// A screen whose view is the home collection.
class HomeController : public UIViewController {
  public:
    HomeController(std::shared_ptr<QVDashboard> model, std::shared_ptr<QVUserHistory> watching)
        : model_(std::move(model)), watching_(std::move(watching)) {}

    void loadView() override {
        const CGRect bounds = UIScreen::mainScreen()->bounds();
        auto collection = std::make_shared<UICollectionView>(
            bounds, std::make_shared<UICollectionViewFlowLayout>());
        source_ = std::make_shared<QVDashboardDataSource>();
        source_->topInset = 64;
        source_->setupWithDashboardData(model_, watching_);
        source_->registerWithCollectionView(*collection);
        setView(collection);
    }

  private:
    std::shared_ptr<QVDashboard> model_;
    std::shared_ptr<QVUserHistory> watching_;
    std::shared_ptr<QVDashboardDataSource> source_;
};

// One frame of a push: a second home screen sliding in over the first, which moves aside.
void pushFrame(benchmark::State& state, CGSize screen, bool pad) {
    setUpDevice(screen, pad);
    const auto model = dashboard();
    const auto watching = history();
    ManualClockScope clock;
    const auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    const auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<HomeController>(model, watching));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    RunLoop::main().runOnce();
    navigation->pushViewController(std::make_shared<HomeController>(model, watching), true);
    window->layoutIfNeeded();
    RunLoop::main().runOnce();
    const double start = clock.clock().now();
    long frame = 0;
    ScreenRenderer renderer;
    for (auto _ : state) {
        // Frames of 1/120 s through the slide, over and over; it never ends.
        clock.clock().set(
            start + std::fmod(double(++frame) / 120, UIScreenTransition::kNavigationDuration));
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(2));
    }
    window->setHidden(true);
    RunLoop::main().reset();
    ImageCache::shared().removeAllImages();
}

void BM_HomeFirstScreenPhone(benchmark::State& state) {
    firstScreen(state, {375, 667}, false, true);
}
void BM_HomeFirstScreenPad(benchmark::State& state) {
    firstScreen(state, {1024, 1366}, true, true);
}
void BM_HomeLayoutPhone(benchmark::State& state) {
    firstScreen(state, {375, 667}, false, false);
}
void BM_HomeLayoutPad(benchmark::State& state) {
    firstScreen(state, {1024, 1366}, true, false);
}
void BM_HomeScrollStepPhone(benchmark::State& state) {
    scrollStep(state, {375, 667}, false);
}
void BM_HomeScrollStepPad(benchmark::State& state) {
    scrollStep(state, {1024, 1366}, true);
}
// 2048 x 1536 pixels.
void BM_HomeScrollStepPadLandscape(benchmark::State& state) {
    scrollStep(state, {1024, 768}, true);
}
// 2732 x 2048 pixels.
void BM_HomeScrollStepPadLargeLandscape(benchmark::State& state) {
    scrollStep(state, {1366, 1024}, true);
}

void BM_HomePushFramePhone(benchmark::State& state) {
    pushFrame(state, {375, 667}, false);
}
// 2048 x 1536 pixels.
void BM_HomePushFramePadLandscape(benchmark::State& state) {
    pushFrame(state, {1024, 768}, true);
}

}  // namespace

BENCHMARK(BM_HomeFirstScreenPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFirstScreenPad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeLayoutPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeLayoutPad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScrollStepPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScrollStepPad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScrollStepPadLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScrollStepPadLargeLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomePushFramePhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomePushFramePadLandscape)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
