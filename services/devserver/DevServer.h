#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/devserver/AnalyticsCollector.h"
#include "services/devserver/ConnectionTracker.h"
#include "services/devserver/DevServerError.h"
#include "services/devserver/DevServerOptions.h"
#include "services/devserver/DevServerStore.h"
#include "services/devserver/IdentityApi.h"
#include "services/devserver/JsonResponse.h"
#include "services/devserver/PushGateway.h"
#include "services/devserver/RequestLog.h"
#include "services/devserver/WatchHistory.h"

namespace httplib {
class ContentReader;
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace lumora::devserver {
class AdRoutes;
class ContentApi;
class ImageRoutes;
class MediaRoutes;
struct Route;

// An answer that replaces a resource's own, for client tests that need what the sample data
// doesn't give: an error status, a body that maps to nothing, another Cache-Control.
struct CannedResponse {
    int status = 200;
    std::string body{};
    std::string contentType = JsonResponse::kContentType;
    std::optional<std::string> cacheControl{};
};

// The local stand-in of the content service: HTTPS on 127.0.0.1 with a key and certificate made
// for the run, serving the sample catalogue under /vela-api/v3/. Start and stop it from one
// thread; it serves on a pool of worker threads of its own and never posts into the app's run
// loop. Slow or idle clients cannot starve it: a client has a deadline for each request's
// headers, and an idle connection is closed after a short keep-alive.
class DevServer {
  public:
    // Throws DevServerError when the sample data can't be loaded, the port can't be bound, or
    // the data folder's store can't be opened or read.
    [[nodiscard]] static std::unique_ptr<DevServer> start(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>/vela-api/v3/"
    std::string baseURL() const;
    // The trust anchor that verifies this run's TLS, as PEM text and as the file holding it.
    const std::string& certificatePEM() const { return certificatePEM_; }
    const std::filesystem::path& certificatePath() const { return certificatePath_; }
    // Closes the port and every open connection, and waits for the server's threads; also done
    // on destruction.
    void stop();

    // Paths are as requested ("/vela-api/v3/dashboard") or relative to the API root
    // ("dashboard"), percent-decoded, without the query. Counts run from the start or the last
    // reset; a connection counts when its first request arrives.
    [[nodiscard]] int requestCount(std::string_view path) const;
    [[nodiscard]] int totalRequestCount() const;
    [[nodiscard]] int connectionCount() const;
    [[nodiscard]] std::optional<RecordedRequest> lastRequest(std::string_view path) const;
    // The latest requests (up to 1,000), oldest first.
    [[nodiscard]] std::vector<RecordedRequest> recentRequests() const;
    void resetCounters();

    // The watch records the players reported, by user id.
    [[nodiscard]] std::map<std::string, std::vector<WatchRecord>> watchHistories() const;

    // Answers every request to `path` (as for requestCount) that an API resource would answer
    // with `response` instead, until cleared.
    void overrideResponse(std::string_view path, CannedResponse response);
    void clearOverrides();

    // The identity service's accounts and sessions (tests revoke sessions through it).
    IdentityApi& identity() { return *identityApi_; }

    // The analytics batches the app's clients posted.
    AnalyticsCollector& analytics() { return analytics_; }

    // The push service: the device registers here for the payloads POST /push/send delivers.
    PushGateway& push() { return push_; }

    // The catalogue's images and what they have drawn.
    ImageRoutes& images() { return *images_; }

    // The display-ad server: how it answers each ad unit, and what it was asked.
    AdRoutes& ads() { return *ads_; }
    // HLS, the ad service and the media faults tests ask for.
    MediaRoutes& media() { return *media_; }

  private:
    DevServer() = default;

    // What the server's handlers use comes first, so that it outlives the server.
    std::unique_ptr<DevServerStore> store_;
    std::unique_ptr<ContentApi> api_;
    std::unique_ptr<IdentityApi> identityApi_;
    std::unique_ptr<ImageRoutes> images_;
    std::unique_ptr<AdRoutes> ads_;
    std::unique_ptr<MediaRoutes> media_;
    RequestLog log_;
    std::unique_ptr<ConnectionTracker> connections_;
    AnalyticsCollector analytics_;
    PushGateway push_;
    mutable std::mutex overridesMutex_;
    std::map<std::string, CannedResponse> overrides_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread listener_;
    std::atomic<bool> listenerEnded_ = false;
    int port_ = 0;
    int listeningSocket_ = -1;
    std::string certificatePEM_;
    std::filesystem::path certificatePath_;
    std::filesystem::path temporaryFolder_;

    void _writeCertificate(const std::filesystem::path& requestedPath);
    void _configure(const DevServerOptions& options);
    void _listen(int port);
    void _serve(const std::vector<Route>& routes);
    void _withBody(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& read,
                   const std::function<void(const httplib::Request&, httplib::Response&)>& handler);
    [[nodiscard]] bool _answerFromOverride(const std::string& path,
                                           httplib::Response& response) const;
};

}  // namespace lumora::devserver
