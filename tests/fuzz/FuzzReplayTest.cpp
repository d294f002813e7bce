// Replays the seed corpora through the fuzz entry points, so every build (any compiler, with
// the sanitizers) checks that bad input yields errors, never a crash or an escaping exception.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

// The name both selects the corpus folder and names the test case. The test expects the entry
// point to return 0 for every seed.
struct Target {
    const char* name;
    int (*entryPoint)(const std::uint8_t*, std::size_t);
    // Further seed folders besides fuzz/corpus/<name>.
    std::vector<std::string> moreSeeds;
};

// Makes gtest print a Target by its name in messages instead of its raw bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

// Takes the regular files of the extra folders, then of the target's own corpus folder.
// directory_iterator throws on a folder that does not exist, which fails the test.
std::vector<std::filesystem::path> seedsOf(const Target& target) {
    std::vector<std::string> folders = target.moreSeeds;
    folders.push_back(std::string(LUMORA_FUZZ_CORPUS_DIR) + "/" + target.name);
    std::vector<std::filesystem::path> seeds;
    for (const auto& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                seeds.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified, so sorting by path makes the replay order the same on every
    // platform.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

class FuzzReplayTest : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, EverySeedRunsCleanly) {
    const auto seeds = seedsOf(GetParam());
    // With no seeds the loop would pass without checking anything, so an empty corpus fails here
    // instead.
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        std::ifstream file(seed, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        // A nonzero return is reported with the seed's path, and the loop goes on with the
        // remaining seeds.
        EXPECT_EQ(GetParam().entryPoint(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size()),
                  0)
            << seed;
    }
}

// MapRootModels also replays every file of LUMORA_FIXTURES_DIR, and the lambda names each instance
// after its target.
INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzReplayTest,
    testing::Values(Target{"MapRootModels", lumora::fuzz::fuzzMapRootModels, {LUMORA_FIXTURES_DIR}},
                    Target{"ISO8601Timestamp", lumora::fuzz::fuzzISO8601Timestamp, {}},
                    Target{"DeepLink", lumora::fuzz::fuzzDeepLink, {}},
                    Target{"HLSPlaylist", lumora::fuzz::fuzzHLSPlaylist, {}},
                    Target{"AdServiceResponse", lumora::fuzz::fuzzAdServiceResponse, {}},
                    Target{"HTMLSanitizer", lumora::fuzz::fuzzHTMLSanitizer, {}}),
    [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
