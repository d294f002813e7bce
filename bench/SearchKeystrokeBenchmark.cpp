// One keystroke of search over a 10,000-show catalogue: the query filter, the table's reload and
// the layout of the rows in sight, on a phone with text measured by the renderer's engine.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "app/DataSources/QVSearchDataSource.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/UIRenderer.h"

namespace {

// A count of its own, separate from the generated catalogue's kShows.
constexpr int kShows = 10000;

// Names like "Silver Harbour Nights 17", spread so a query matches a few hundred shows.
std::shared_ptr<QVAllShows> catalogue() {
    const std::array<const char*, 16> first = {
        "Silver", "Kitchen",   "Harbour",  "Night",     "Wild", "Cold",   "Deep",  "Market",
        "Island", "Inspector", "Backyard", "Starlight", "Rock", "Kate's", "Ocean", "Mountain"};
    const std::array<const char*, 12> second = {"Lights", "Ward",   "Ledger",  "Time",
                                                "Coasts", "Duel",   "Day",     "Escape",
                                                "Quill",  "Rescue", "Academy", "Roll"};
    const std::array<const char*, 8> third = {"Nights", "Files",   "Stories", "Live",
                                              "Again",  "Secrets", "Junior",  "Extra"};
    auto all = std::make_shared<QVAllShows>();
    for (int index = 0; index < kShows; ++index) {
        auto show = std::make_shared<QVShow>();
        show->showId = "show-" + std::to_string(index);
        // The first word changes with every show, the second every 16 shows and the third every
        // 192 (16 × 12). Index 1000 gives "Island Ledger Secrets 30".
        show->name = std::string(first[index % first.size()]) + " " +
                     second[(index / 16) % second.size()] + " " + third[(index / 192) % 8] + " " +
                     std::to_string(index % 97);
        // Twelve genres in turn.
        show->genres = {"genre-" + std::to_string(index % 12)};
        all->shows.push_back(std::move(show));
    }
    return all;
}

void BM_SearchKeystroke(benchmark::State& state) {
    // The device, renderer and nibs are set up before any view is built.
    DeviceProfile::install(DeviceProfile::phone());
    UIRenderer::install();
    QVRegisterNibs();
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const auto window = std::make_shared<UIWindow>(bounds);
    const auto table = std::make_shared<UITableView>(bounds);
    const auto dataSource = std::make_shared<QVSearchDataSource>();
    // The cells are registered before the table gets its data source, and the same object serves
    // as delegate too.
    dataSource->registerWithTableView(*table);
    table->setDataSource(dataSource);
    table->setDelegate(dataSource);
    dataSource->setupWithAllShows(catalogue(), {});
    window->addSubview(table);
    window->makeKeyAndVisible();

    // Typing "kit", then deleting back to "ki", over and over.
    const std::array<const char*, 2> typed = {"kit", "ki"};
    std::size_t keystroke = 0;
    long results = 0;
    for (auto _ : state) {
        // keystroke++ % 2 swaps between "kit" and "ki", so each timed step changes the query.
        dataSource->setSearchString(typed[keystroke++ % typed.size()]);
        table->reloadData();
        window->layoutIfNeeded();
        // Summed so the counter below can report the average number of matches for each keystroke,
        // over both queries.
        results += long(dataSource->searchResults()->size());
    }
    state.counters["results"] = benchmark::Counter(double(results) / double(state.iterations()));
    window->setHidden(true);
}

// The query filter alone, without the table.
void BM_SearchFilter(benchmark::State& state) {
    // No device or renderer is installed here, because nothing is laid out or measured.
    const auto dataSource = std::make_shared<QVSearchDataSource>();
    dataSource->setupWithAllShows(catalogue(), {});
    const std::array<const char*, 2> typed = {"kit", "ki"};
    std::size_t keystroke = 0;
    for (auto _ : state) {
        dataSource->setSearchString(typed[keystroke++ % typed.size()]);
        // Keeps the filtered results from being optimised away.
        benchmark::DoNotOptimize(dataSource->searchResults());
    }
}

}  // namespace

// Microseconds, because one keystroke takes well under a millisecond.
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFilter)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
