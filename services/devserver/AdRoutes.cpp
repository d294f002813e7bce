/*
 * Serves a test ad server. Units are loaded once from ads.json, each mapped to a creative path and
 * artwork that indexCreatives registers. The single POST route validates a banner request, records
 * it and answers as setAnswer chose for the unit. Slow answers block the handler thread in
 * _holdBack. mutex_ guards the answers, the delay, the records and the counters shared between
 * test code and handler threads.
 */
#include "services/devserver/AdRoutes.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "services/devserver/Fixtures.h"
#include "services/devserver/ImageSize.h"
#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"
#include "services/devserver/Palette.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;

constexpr double kLargestScale = 4;

// "/6022/site/iphone" -> "6022-site-iphone": one path component of letters, digits and dashes.
std::string slug(const std::string& unit) {
    // Runs of other characters become one dash, and leading and trailing dashes are dropped: "__a
    // b__" gives "a-b".
    std::string out;
    for (const char c : unit) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += c;
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return out.empty() ? "unit" : out;
}

// Why a request body is refused, or nothing.
std::optional<std::string> problemWith(const json& body) {
    if (!body.is_object()) {
        return "the body is not a JSON object";
    }
    if (!body.contains("unit") || !body["unit"].is_string()) {
        return "\"unit\" must be a string";
    }
    for (const char* key : {"width", "height"}) {
        // Integers only, so 320.5 is refused. The type is checked before the range, so get<long>
        // runs only on an integer.
        if (!body.contains(key) || !body[key].is_number_integer() || body[key].get<long>() < 1 ||
            body[key].get<long>() > ImageSize::kLargestSide) {
            return fmt::format("\"{}\" must be a whole number of points from 1 to {}", key,
                               ImageSize::kLargestSide);
        }
    }
    if (body.contains("scale") &&
        (!body["scale"].is_number() || !(body["scale"].get<double>() >= 1) ||
         body["scale"].get<double>() > kLargestScale)) {
        return fmt::format("\"scale\" must be a number from 1 to {}", kLargestScale);
    }
    if (body.contains("targeting")) {
        if (!body["targeting"].is_object()) {
            return "\"targeting\" must be an object";
        }
        for (const auto& [key, value] : body["targeting"].items()) {
            if (!value.is_string()) {
                return fmt::format("targeting \"{}\" must be a string", key);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

AdRoutes::AdRoutes(const std::filesystem::path& fixturesDirectory, std::string host)
    : host_(std::move(host)) {
    const auto fixture = Fixtures::read(fixturesDirectory, "ads.json", host_);
    for (const auto& unit : Fixtures::require(fixture, "units", json::value_t::array, "ads.json")) {
        Fixtures::requireObject(unit, "ads.json: an ad unit");
        const auto name =
            Fixtures::require(unit, "unit", json::value_t::string, "ads.json: an ad unit")
                .get<std::string>();
        const auto where = "ads.json: ad unit " + name;
        units_.insert_or_assign(
            name, Unit{.creativePath = "/ads/creatives/" + slug(name) + ".png",
                       .clickThrough = Fixtures::optionalText(unit, "clickThrough", where),
                       .artwork = {
                           .title = Fixtures::optionalText(unit, "headline", where),
                           .labels = {Fixtures::optionalText(unit, "label", where)},
                           .palette = paletteForGenre(Fixtures::optionalText(unit, "genre", where)),
                           .seed = stableHash(name)}});
    }
}

AdRoutes::~AdRoutes() {
    // Stops holding, which wakes any handler still waiting in _holdBack.
    stopHoldingAnswers();
}

void AdRoutes::indexCreatives(ArtworkIndex& index) const {
    for (const auto& [name, unit] : units_) {
        index.add(unit.creativePath, IndexedImage{unit.artwork, ImageFormat::Png});
    }
}

std::vector<Route> AdRoutes::routes() {
    return {
        {"POST", kBannerPath, [this](const httplib::Request& request, httplib::Response& response) {
             _answer(request, response);
         }}};
}

void AdRoutes::setAnswer(const std::string& unit, AdAnswer answer) {
    std::scoped_lock lock(mutex_);
    answers_.insert_or_assign(unit, answer);
}

void AdRoutes::setSlowDelay(std::chrono::milliseconds delay) {
    std::scoped_lock lock(mutex_);
    slowDelay_ = delay;
}

void AdRoutes::releaseSlowAnswers() {
    {
        std::scoped_lock lock(mutex_);
        // A counter, not a flag: each waiter compares it with the value it saw on entry, so one
        // call frees every answer held at that moment, while answers held later still wait.
        ++releases_;
    }
    released_.notify_all();
}

void AdRoutes::stopHoldingAnswers() {
    {
        std::scoped_lock lock(mutex_);
        // From here on the predicate in _holdBack is true at once, so later slow answers are not
        // held.
        holding_ = false;
    }
    releaseSlowAnswers();
}

void AdRoutes::resetAnswers() {
    std::scoped_lock lock(mutex_);
    answers_.clear();
    slowDelay_ = kDefaultSlowDelay;
    // Also clears recorded requests, but leaves holding_ and the release count as they are.
    requests_.clear();
}

std::vector<AdRequestRecord> AdRoutes::requests() const {
    std::scoped_lock lock(mutex_);
    return requests_;
}

std::size_t AdRoutes::heldAnswerCount() const {
    std::scoped_lock lock(mutex_);
    return held_;
}

void AdRoutes::_answer(const httplib::Request& request, httplib::Response& response) {
    const auto parsed = JsonBody::parse(request.body);
    if (parsed.tooDeep) {
        JsonResponse::sendError(response, 400, JsonBody::tooDeepMessage());
        return;
    }
    const json& body = parsed.value;
    if (const auto problem = problemWith(body)) {
        JsonResponse::sendError(response, 400, *problem);
        return;
    }
    AdRequestRecord record{
        .unit = body["unit"].get<std::string>(),
        .width = body["width"].get<int>(),
        .height = body["height"].get<int>(),
        .targeting =
            body.value("targeting", json::object()).get<std::map<std::string, std::string>>()};
    const double scale = body.value("scale", 1.0);
    // Read once, so a later setAnswer does not change this response.
    const auto answer = _answerFor(record.unit);
    const auto unit = units_.find(record.unit);
    {
        std::scoped_lock lock(mutex_);
        // Recorded before any answer is sent, so requests() includes errors and no-fills; only
        // bodies refused above are missing.
        requests_.push_back(record);
    }
    if (answer == AdAnswer::ServerError) {
        JsonResponse::sendError(response, 500, "the ad server failed");
        return;
    }
    // An unknown unit answers like NoFill, with 204 and no body, even when its answer is Slow.
    if (answer == AdAnswer::NoFill || unit == units_.end()) {
        response.status = 204;
        response.set_header("Cache-Control", std::string(JsonResponse::kNoStore));
        return;
    }
    if (answer == AdAnswer::Slow) {
        // Held only after the 500 and 204 cases, so a slow answer still ends with a filled
        // creative.
        _holdBack();
    }
    // The creative at the banner's size in pixels, within what the image routes draw.
    const auto pixels = [scale](int points) {
        // For example, 320 points at scale 3 give 960 pixels; lround rounds halves away from zero,
        // and the result is capped at ImageSize::kLargestSide.
        return std::min(static_cast<int>(std::lround(points * scale)), ImageSize::kLargestSide);
    };
    JsonResponse::send(
        response,
        {{"unit", record.unit},
         {"width", record.width},
         {"height", record.height},
         {"creative", fmt::format("https://{}{}?w={}&h={}", host_, unit->second.creativePath,
                                  pixels(record.width), pixels(record.height))},
         {"clickThrough", unit->second.clickThrough}},
        JsonResponse::kNoStore);
}

AdAnswer AdRoutes::_answerFor(const std::string& unit) {
    std::scoped_lock lock(mutex_);
    const auto found = answers_.find(unit);
    return found == answers_.end() ? AdAnswer::Fill : found->second;
}

void AdRoutes::_holdBack() {
    std::unique_lock lock(mutex_);
    // Read under the lock, so only a release made after this point ends the wait; an earlier one
    // does not count.
    const auto releasesAtStart = releases_;
    ++held_;
    // Waits at most slowDelay_. A change in releases_, or holding_ turning false, ends the wait
    // early, and a spurious wakeup rechecks the predicate.
    released_.wait_for(lock, slowDelay_, [&] { return !holding_ || releases_ != releasesAtStart; });
    // held_ counts handlers only while they wait, which is what heldAnswerCount reports.
    --held_;
}

}  // namespace lumora::devserver
