// Mapping the whole catalogue, parse included, against bare parses of the same text: nlohmann's
// tree and simdjson's document, the floor. Memory is measured in child processes of this program
// (it runs itself again with --memory-child), each starting clean: the peak and the resident
// memory left after mapping in one, the models' live heap in another.

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "bench/BenchProcess.h"
#include "bench/GeneratedCatalogue.h"
#include "platform/json/JSONAdapter.h"
#include "platform/json/JSONDocument.h"
#include "shared/Models/QVAllShows.h"

namespace {

using lumora::bench::catalogueText;
using lumora::bench::heapInUse;
using lumora::bench::kEpisodesPerShow;
using lumora::bench::kShows;
using lumora::bench::runSelf;
using lumora::bench::statusBytes;

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        auto document = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["document_MB"] = static_cast<double>(text.size()) / 1e6;
}

// The floor: simdjson's document of the same bytes, made and freed like the mapper's.
void BM_ParseCatalogueSimdjson(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the catalogue");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Maps in each iteration; the models of an iteration are freed outside the timed part, and the
// heap's freed chunks consolidated there too (glibc defers that work to the next large
// allocation), so that each mapping starts from a heap as clean as at a cold start. The time
// freeing takes is the counter free_ms.
template <class Map>
void mapEachIteration(benchmark::State& state, Map map) {
    double freeSeconds = 0;
    for (auto _ : state) {
        auto result = map();
        if (!result.ok()) {
            state.SkipWithError(result.error()->localizedDescription().c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        const auto freeing = std::chrono::steady_clock::now();
        result = JSONResult<QVAllShows>(std::shared_ptr<QVAllShows>());
        malloc_trim(0);
        freeSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - freeing).count();
        state.ResumeTiming();
    }
    state.counters["free_ms"] = freeSeconds * 1e3 / static_cast<double>(state.iterations());
}

void BM_MapCatalogueFromText(benchmark::State& state) {
    const std::string& text = catalogueText();
    mapEachIteration(state, [&] { return JSONAdapter::modelOfClassFromData<QVAllShows>(text); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["shows"] = kShows;
    state.counters["episodes"] = kShows * kEpisodesPerShow;
}

// Mapping alone, from a document parsed once: simdjson's, then nlohmann's tree.
void BM_MapParsedDocument(benchmark::State& state) {
    const JSONDocument document(catalogueText());
    mapEachIteration(state, [&] { return JSONAdapter::modelOfClass<QVAllShows>(document.root()); });
}

void BM_MapParsedTree(benchmark::State& state) {
    const nlohmann::json document = nlohmann::json::parse(catalogueText(), nullptr, false);
    mapEachIteration(state, [&] { return JSONAdapter::modelOfClass<QVAllShows>(document); });
}

// Memory, in a child process that reads the catalogue from a file and maps it from the text
// ("text", the mapper's path) or through a whole nlohmann tree first ("tree", the old path).

// The text is freed as soon as it is parsed: by the adapter on the mapper's path, here on the
// old one.
std::shared_ptr<QVAllShows> mapForMemory(std::string text, const std::string& path) {
    if (path == "tree") {
        const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
        std::string().swap(text);
        return JSONAdapter::modelOfClass<QVAllShows>(tree).model();
    }
    return JSONAdapter::modelOfClassFromOwnedData<QVAllShows>(std::move(text)).model();
}

// Prints "<peak RSS> <RSS after mapping> <live heap of the models>" in bytes; the measure it
// was not asked for is 0.
int memoryChild(const std::string& measure, const std::string& path, const char* file) {
    const std::size_t heapAtStart = heapInUse();
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto shows = mapForMemory(std::move(text), path);
    if (!shows) {
        return 1;
    }
    if (measure == "rss") {
        std::printf("%zu %zu 0\n", statusBytes("VmHWM"), statusBytes("VmRSS"));
    } else {
        std::printf("0 0 %zu\n", heapInUse() - heapAtStart);
    }
    return 0;
}

struct MemoryFigures {
    double peakResident = 0, residentAfter = 0, liveHeap = 0;
};

// The catalogue's text for the children, removed when this program ends.
class CatalogueFile {
  public:
    CatalogueFile()
        : path_(std::filesystem::temp_directory_path() /
                ("lumora-catalogue-" + std::to_string(getpid()) + ".json")) {
        std::ofstream(path_, std::ios::binary) << catalogueText();
    }
    ~CatalogueFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

bool runMemoryChild(const std::string& measure, const std::string& path, MemoryFigures& figures) {
    static const CatalogueFile catalogueFile;
    const auto output = runSelf({"--memory-child=" + measure + "," + path, catalogueFile.path()});
    if (!output) {
        return false;
    }
    std::istringstream(*output) >> figures.peakResident >> figures.residentAfter >>
        figures.liveHeap;
    return true;
}

// Peak and resident memory against the goals' bases: the text's size and the models' heap.
void BM_MappingMemory(benchmark::State& state, const char* path) {
    MemoryFigures resident, heap;
    for (auto _ : state) {
        if (!runMemoryChild("rss", path, resident) || !runMemoryChild("heap", path, heap)) {
            state.SkipWithError("the memory child failed");
            return;
        }
    }
    const double text = static_cast<double>(catalogueText().size());
    state.counters["peak_RSS_MB"] = resident.peakResident / 1e6;
    state.counters["peak_per_text"] = resident.peakResident / text;
    state.counters["RSS_after_MB"] = resident.residentAfter / 1e6;
    state.counters["live_heap_MB"] = heap.liveHeap / 1e6;
    state.counters["RSS_after_per_heap"] = resident.residentAfter / heap.liveHeap;
}

}  // namespace

BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ParseCatalogueSimdjson)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MapCatalogueFromText)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MapParsedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapParsedTree)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MappingMemory, text, "text")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_MappingMemory, tree, "tree")->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    constexpr std::string_view childFlag = "--memory-child=";
    if (argc == 3 && std::string_view(argv[1]).starts_with(childFlag)) {
        const std::string request(std::string_view(argv[1]).substr(childFlag.size()));
        const std::size_t comma = request.find(',');
        return memoryChild(request.substr(0, comma), request.substr(comma + 1), argv[2]);
    }
    return lumora::bench::runBenchmarks(argc, argv);
}
