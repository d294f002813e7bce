#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "services/devserver/ArtworkIndex.h"
#include "services/devserver/Route.h"

namespace lumora::devserver {

// How the ad server answers a request for one ad unit.
enum class AdAnswer {
    // The unit's creative (no fill for a unit the sample data lacks).
    Fill,
    NoFill,
    ServerError,
    // The creative, once the slow-answer delay has passed or the test releases it.
    Slow,
};

// What an app asked the ad server for.
struct AdRequestRecord {
    std::string unit;
    int width = 0;
    int height = 0;
    std::map<std::string, std::string> targeting;
};

// The display-ad server: POST /ads/v1/banner with {"unit", "width", "height" (points), "scale",
// "targeting" (strings by key)} answers {"unit", "width", "height", "creative" (the image's URL
// at the asked size in pixels), "clickThrough"}, or 204 when it has no ad. Each unit of the
// sample data ("ads.json") has a creative drawn like the catalogue's images, served by the image
// routes. Tests choose how a unit is answered. Handlers run on the server's worker threads.
class AdRoutes {
  public:
    static constexpr const char* kBannerPath = "/ads/v1/banner";
    static constexpr std::chrono::seconds kDefaultSlowDelay{5};

    // Throws DevServerError when the sample data is missing or malformed.
    AdRoutes(const std::filesystem::path& fixturesDirectory, std::string host);
    ~AdRoutes();

    // Adds every unit's creative to the images the server draws.
    void indexCreatives(ArtworkIndex& index) const;
    std::vector<Route> routes();

    void setAnswer(const std::string& unit, AdAnswer answer);
    void setSlowDelay(std::chrono::milliseconds delay);
    // Every answer held back so far goes out now.
    void releaseSlowAnswers();
    // As releaseSlowAnswers, and none is held back from now on (the server is stopping).
    void stopHoldingAnswers();
    // Back to filling every unit, with the default delay.
    void resetAnswers();
    std::vector<AdRequestRecord> requests() const;
    // Answers held back now.
    std::size_t heldAnswerCount() const;

  private:
    struct Unit {
        std::string creativePath;
        std::string clickThrough;
        Artwork artwork;
    };

    std::string host_;
    std::map<std::string, Unit> units_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, AdAnswer> answers_;
    std::chrono::milliseconds slowDelay_ = kDefaultSlowDelay;
    std::uint64_t releases_ = 0;
    bool holding_ = true;
    std::size_t held_ = 0;
    std::vector<AdRequestRecord> requests_;

    void _answer(const httplib::Request& request, httplib::Response& response);
    AdAnswer _answerFor(const std::string& unit);
    void _holdBack();
};

}  // namespace lumora::devserver
