/*
 * Receives analytics batches on three POST routes, one per client kind, and keeps what it accepts
 * for tests to read. registerRoutes binds each kind's path to _receive, which checks the bearer
 * key, then the JSON shape, and only then stores the events and the rest of the batch under the
 * same mutex that the setters and readers take. Keys set with expectKey and segments set with
 * setAudienceSegments apply from the next request on. A refused request leaves the stores
 * untouched, because every check returns before the lock is taken.
 */
#include "services/devserver/AnalyticsCollector.h"

#include <algorithm>
#include <string_view>

#include <httplib.h>

#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

namespace {

// Matched case-sensitively and with its trailing space, so "bearer xyz" or "Bearerxyz" is refused.
constexpr std::string_view kBearer = "Bearer ";

// registerRoutes walks this list, so a kind left out of it gets no route.
constexpr AnalyticsCollector::Kind kAllKinds[] = {AnalyticsCollector::Kind::Pipeline,
                                                  AnalyticsCollector::Kind::Audience,
                                                  AnalyticsCollector::Kind::Product};

// What is wrong with `body` as a batch, or nothing.
std::optional<std::string> problemWithBatch(const nlohmann::json& body) {
    if (body.is_discarded()) {
        return "the body is not JSON";
    }
    if (!body.is_object() || !body.contains("batch") || !body["batch"].is_array()) {
        return "the body must be an object with a \"batch\" array";
    }
    const auto& batch = body["batch"];
    // Only the first offending item is reported, by its zero-based position: for [{}, 3, "x"] the
    // answer is "batch item 1 is not an object".
    const auto notObject = std::find_if(
        batch.begin(), batch.end(), [](const nlohmann::json& event) { return !event.is_object(); });
    if (notObject != batch.end()) {
        return "batch item " + std::to_string(notObject - batch.begin()) + " is not an object";
    }
    return std::nullopt;
}

}  // namespace

std::string AnalyticsCollector::path(Kind kind) {
    switch (kind) {
        case Kind::Pipeline:
            return "/collect/pipeline";
        case Kind::Audience:
            return "/collect/audience";
        case Kind::Product:
            return "/collect/product";
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return "/collect/unknown";
}

void AnalyticsCollector::registerRoutes(httplib::Server& server) {
    for (const auto kind : kAllKinds) {
        // Each handler captures its own kind by value, so the three routes share _receive but
        // store apart.
        server.Post(path(kind),
                    [this, kind](const httplib::Request& request, httplib::Response& response) {
                        _receive(kind, request, response);
                    });
    }
}

void AnalyticsCollector::expectKey(Kind kind, std::string key) {
    std::scoped_lock lock(mutex_);
    expectedKeys_[kind] = std::move(key);
}

void AnalyticsCollector::setAudienceSegments(std::vector<std::string> segments) {
    std::scoped_lock lock(mutex_);
    audienceSegments_ = std::move(segments);
}

std::vector<nlohmann::json> AnalyticsCollector::events(Kind kind) const {
    std::scoped_lock lock(mutex_);
    const auto found = events_.find(kind);
    // Copied under the lock, so the caller's vector does not change while handlers keep appending;
    // a kind never posted to gives an empty vector.
    return found == events_.end() ? std::vector<nlohmann::json>{} : found->second;
}

std::vector<nlohmann::json> AnalyticsCollector::envelopes(Kind kind) const {
    std::scoped_lock lock(mutex_);
    const auto found = envelopes_.find(kind);
    return found == envelopes_.end() ? std::vector<nlohmann::json>{} : found->second;
}

void AnalyticsCollector::_receive(Kind kind, const httplib::Request& request,
                                  httplib::Response& response) {
    if (!_isAuthorised(kind, request)) {
        JsonResponse::sendError(response, 401, "a valid key is required");
        return;
    }
    // A body nested too deeply gets its own message, checked before the shape of the batch.
    auto [body, tooDeep] = JsonBody::parse(request.body);
    if (tooDeep) {
        JsonResponse::sendError(response, 400, JsonBody::tooDeepMessage());
        return;
    }
    if (const auto problem = problemWithBatch(body)) {
        JsonResponse::sendError(response, 400, *problem);
        return;
    }
    // The events are moved out and erased from the body, so the envelope keeps only the other
    // fields: {"batch": [...], "sentAt": 1} is stored as {"sentAt": 1}.
    auto batch = std::move(body["batch"]);
    body.erase("batch");

    // Counted before the events are moved into the store.
    nlohmann::json answer = {{"accepted", batch.size()}};
    // The lock is held until the answer is sent, so the events, the envelope and the segments read
    // all belong to the same moment.
    std::scoped_lock lock(mutex_);
    auto& events = events_[kind];
    events.insert(events.end(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    envelopes_[kind].push_back(std::move(body));
    // Until setAudienceSegments is called the audience answer carries only "accepted".
    if (kind == Kind::Audience && audienceSegments_) {
        answer["segments"] = *audienceSegments_;
    }
    JsonResponse::send(response, answer, JsonResponse::kNoStore);
}

bool AnalyticsCollector::_isAuthorised(Kind kind, const httplib::Request& request) const {
    const auto authorization = request.get_header_value("Authorization");
    // A header of just "Bearer " is refused, so an empty key never passes even when no key is
    // expected.
    if (!authorization.starts_with(kBearer) || authorization.size() == kBearer.size()) {
        return false;
    }
    const auto key = std::string_view(authorization).substr(kBearer.size());
    std::scoped_lock lock(mutex_);
    const auto expected = expectedKeys_.find(kind);
    // With no key set for this kind any non-empty key passes; once set, only an exact match does.
    return expected == expectedKeys_.end() || expected->second == key;
}

}  // namespace lumora::devserver
