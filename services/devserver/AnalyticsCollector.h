#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace lumora::devserver {

// The analytics collector: one POST route per kind of analytics client, each taking a batch
// {"batch": [<event object>, ...], ...} with "Authorization: Bearer <key>". It keeps the events
// it accepts, per kind, for tests and answers {"accepted": <count>}; the audience route's answer
// also names the audience segments, once set. A body that is not such a batch answers 400, a
// missing or wrong key 401, both as a JSON error; nothing of a refused batch is kept. Handlers
// run on the server's threads: the collector must outlive the server it is registered on.
class AnalyticsCollector {
  public:
    enum class Kind { Pipeline, Audience, Product };

    // "/collect/pipeline", "/collect/audience", "/collect/product"
    static std::string path(Kind kind);

    void registerRoutes(httplib::Server& server);

    // Accepts only `key` for `kind` from now on (otherwise any non-empty key).
    void expectKey(Kind kind, std::string key);
    // The segments the audience route answers with.
    void setAudienceSegments(std::vector<std::string> segments);

    // The events accepted for `kind`, in the order received.
    std::vector<nlohmann::json> events(Kind kind) const;
    // Batches accepted for `kind`, each without its events.
    std::vector<nlohmann::json> envelopes(Kind kind) const;

  private:
    void _receive(Kind kind, const httplib::Request& request, httplib::Response& response);
    [[nodiscard]] bool _isAuthorised(Kind kind, const httplib::Request& request) const;

    mutable std::mutex mutex_;
    std::map<Kind, std::vector<nlohmann::json>> events_;
    std::map<Kind, std::vector<nlohmann::json>> envelopes_;
    std::map<Kind, std::string> expectedKeys_;
    std::optional<std::vector<std::string>> audienceSegments_;
};

}  // namespace lumora::devserver
