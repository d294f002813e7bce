#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumora::devserver {

// One request as it reached the devserver: its path (percent-decoded, without the query), its
// target exactly as sent (escapes and query kept, so "show/a%2Fb" and "show/a/b" differ) and
// the content service's headers when present.
struct RecordedRequest {
    std::string method{};
    std::string path{};
    std::string target{};
    std::optional<std::string> deviceId{};
    std::optional<std::string> deviceType{};
    std::optional<std::string> userToken{};
};

// What the devserver has served since it started or was last reset, for tests that check
// caching ("no request within max-age") and connection reuse. Safe from any thread.
class RequestLog {
  public:
    // `newConnection`: the request is the first one on its TLS connection.
    void record(RecordedRequest request, bool newConnection);

    int count(const std::string& path) const;
    int total() const;
    int connections() const;
    std::optional<RecordedRequest> last(const std::string& path) const;
    // The latest requests kept (up to 1,000), oldest first.
    std::vector<RecordedRequest> recent() const;
    void reset();

  private:
    static constexpr std::size_t kKeptRequests = 1000;
    mutable std::mutex mutex_;
    std::map<std::string, int> countByPath_;
    std::deque<RecordedRequest> recent_;
    int total_ = 0;
    int connections_ = 0;
};

}  // namespace lumora::devserver
