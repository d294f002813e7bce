// The whole app against the devserver, each measure in a fresh child process of this program
// (it runs itself again) while the devserver serves from this one, so that neither the server's
// CPU nor its memory is counted:
// - launch: a signed-in viewer's cold launch, from the app delegate's start to a laid-out home
//   screen showing its cells, in the app's CPU time (the splash's waits are not CPU);
// - memory: the resident memory of an app that has fetched the 2,000-show catalogue and keeps it
//   in the content client's cache, against the live heap of the cached models.

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "bench/BenchProcess.h"
#include "bench/GeneratedCatalogue.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/WindowStackDescription.h"
#include "services/devserver/DevServer.h"
#include "services/devserver/Fixtures.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVAllShows.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "sim/HostSignIn.h"

namespace {

using lumora::bench::heapInUse;
using lumora::bench::runSelf;
using lumora::bench::statusBytes;
using lumora::devserver::DevServer;

constexpr const char* kViewer = "viewer@lumora.test";
constexpr double kTimeLimit = 30;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double processCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The child's side: a new installation in a folder of its own, pointed at the parent's server.
class ChildApp {
  public:
    ChildApp(const std::string& baseURL, const std::string& certificateFile,
             const std::string& port)
        : folder_(std::filesystem::temp_directory_path() /
                  ("lumora-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        DataFolder::setRoot(folder_);
        DeviceProfile::install(DeviceProfile::phone());
        UIRenderer::install();
        std::ifstream file(certificateFile);
        pem_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        configured_ = QVContentSessionManager::configure(baseURL, pem_);
        setenv("LUMORA_IDENTITY_API_DOMAIN", ("127.0.0.1:" + port).c_str(), 1);
    }
    ~ChildApp() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ChildApp(const ChildApp&) = delete;
    ChildApp& operator=(const ChildApp&) = delete;

    bool configured() const { return configured_; }

    // A new HTTP client, trusting the server as before: no connection is kept from earlier.
    void dropConnections() const {
        HTTPClient::resetShared();
        HTTPClient::shared().setTrustedCertificatesPEM(pem_);
    }

  private:
    std::filesystem::path folder_;
    std::string pem_;
    bool configured_ = false;
};

// Whether the home screen is laid out with its cells; the windows are laid out first, as the
// device does at the end of every turn.
bool homeIsLaidOut(const QVAppDelegate& delegate) {
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        window->layoutIfNeeded();
    }
    const auto dashboard = delegate.dashboardViewController();
    const auto collection = dashboard ? dashboard->collectionView.lock() : nullptr;
    return collection && !collection->visibleCells().empty();
}

// Prints "<CPU seconds> <wall seconds>" of the launch.
int launchChild(const std::string& baseURL, const std::string& certificateFile,
                const std::string& port) {
    const ChildApp app(baseURL, certificateFile, port);
    if (!app.configured() ||
        lumora::sim::signInSampleUser(kViewer, lumora::devserver::Fixtures::defaultDirectory())) {
        return 1;
    }
    // A cold launch opens its own connections.
    app.dropConnections();
    const double cpuAtStart = processCPUSeconds();
    const double wallAtStart = wallSeconds();
    auto delegate = std::make_shared<QVAppDelegate>();
    UIApplication::sharedApplication().setDelegate(delegate);
    UIApplication::sharedApplication().launch();
    if (!RunLoop::main().runUntil([&] { return homeIsLaidOut(*delegate); }, kTimeLimit)) {
        std::fprintf(stderr, "The home screen did not come; the screen is:\n%s",
                     WindowStackDescription::describeWindows().c_str());
        return 1;
    }
    std::printf("%.6f %.6f\n", processCPUSeconds() - cpuAtStart, wallSeconds() - wallAtStart);
    std::fflush(stdout);
    // Tearing the app down is not measured.
    std::_Exit(0);
}

// Prints "<resident bytes> <live heap of the cached models>".
int memoryChild(const std::string& baseURL, const std::string& certificateFile,
                const std::string& port) {
    const ChildApp app(baseURL, certificateFile, port);
    if (!app.configured()) {
        return 1;
    }
    std::size_t shows = 0;
    {
        auto fetch = QVContentDataManager::getAllShowsByRefreshingData(true);
        if (!RunLoop::main().runUntil([&] { return !fetch.isPending(); }, kTimeLimit) ||
            !fetch.value() || !*fetch.value()) {
            return 1;
        }
        shows = (*fetch.value())->shows.size();
    }
    if (shows != static_cast<std::size_t>(lumora::bench::kShows)) {
        return 1;
    }
    // The transfer's buffers and connection go; the cached models stay.
    app.dropConnections();
    const std::size_t resident = statusBytes("VmRSS");
    const std::size_t heapWithCatalogue = heapInUse();
    // What of the difference is memory the allocator keeps after the transfer and the mapping
    // freed it: the resident memory once it gives back what it can.
    malloc_trim(0);
    const std::size_t residentTrimmed = statusBytes("VmRSS");
    QVContentDataManager::clearCache();
    const std::size_t models = heapWithCatalogue - heapInUse();
    std::printf("%zu %zu %zu %zu\n", resident, models, heapWithCatalogue, residentTrimmed);
    std::fflush(stdout);
    std::_Exit(0);
}

// The devserver of the parent: the sample catalogue, its users, and all shows answered with the
// generated 2,000-show catalogue.
DevServer& server() {
    static const auto running = [] {
        auto started = DevServer::start({.sampleUsers = true});
        started->overrideResponse("shows", {.status = 200,
                                            .body = lumora::bench::catalogueText(),
                                            .cacheControl = "public, max-age=600"});
        return started;
    }();
    return *running;
}

std::optional<std::string> runChild(const std::string& flag) {
    return runSelf({flag, server().baseURL(), server().certificatePath().string(),
                    std::to_string(server().port())});
}

void BM_LaunchToHomeScreen(benchmark::State& state) {
    double wall = 0;
    for (auto _ : state) {
        const auto output = runChild("--launch-child");
        if (!output) {
            state.SkipWithError("the launch child failed");
            return;
        }
        double cpu = 0, seconds = 0;
        std::istringstream(*output) >> cpu >> seconds;
        state.SetIterationTime(cpu);
        wall += seconds;
    }
    state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(state.iterations());
}

void BM_ResidentMemoryWithCatalogueCached(benchmark::State& state) {
    double resident = 0, models = 0, heap = 0, trimmed = 0;
    for (auto _ : state) {
        const auto output = runChild("--memory-child");
        if (!output) {
            state.SkipWithError("the memory child failed");
            return;
        }
        std::istringstream(*output) >> resident >> models >> heap >> trimmed;
    }
    state.counters["RSS_MB"] = resident / 1e6;
    state.counters["models_heap_MB"] = models / 1e6;
    state.counters["RSS_per_models_heap"] = resident / models;
    state.counters["heap_in_use_MB"] = heap / 1e6;
    state.counters["RSS_trimmed_MB"] = trimmed / 1e6;
}

}  // namespace

BENCHMARK(BM_LaunchToHomeScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResidentMemoryWithCatalogueCached)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Serves until killed and prints the arguments of a launch child, so that one launch can be run
// alone under a profiler.
int serve() {
    std::printf("%s %s %d\n", server().baseURL().c_str(), server().certificatePath().c_str(),
                server().port());
    std::fflush(stdout);
    pause();
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--serve") {
        return serve();
    }
    if (argc == 5 && std::string(argv[1]) == "--launch-child") {
        return launchChild(argv[2], argv[3], argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "--memory-child") {
        return memoryChild(argv[2], argv[3], argv[4]);
    }
    return lumora::bench::runBenchmarks(argc, argv);
}
