#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPResponse.h"
#include "platform/net/HTTPTask.h"
#include "platform/net/TrustedCertificates.h"
#include "platform/promise/Promise.h"

// The app's HTTP client: libcurl's multi interface driven by the main run loop, whose I/O driver
// it is, so transfers need no threads of ours and every promise settles on the main loop. One
// connection pool serves every request (kept alive, a few connections per host at most), and a
// new connection to a host resumes the TLS session of an earlier one (the peer was verified when
// the session was made, under the same trusted certificates).
// TLS peer and host verification are always on. The trust anchors are the system's, or those set
// here, or, when the client is made, the PEM file named by the LUMORA_CA_FILE environment
// variable. Proxy settings of the environment are not used.
class HTTPClient : public RunLoopIODriver, public std::enable_shared_from_this<HTTPClient> {
  public:
    static constexpr double defaultTimeoutInterval = 30;
    static constexpr std::size_t defaultMaximumResponseSize = 64 * 1024 * 1024;

    static HTTPClient& shared();
    // Drops the shared client and its transfers (their promises never settle); the next shared()
    // makes a new one with the default settings.
    static void resetShared();

    ~HTTPClient() override;
    HTTPClient(const HTTPClient&) = delete;
    HTTPClient& operator=(const HTTPClient&) = delete;

    // Sends `request`. The promise fulfils with whatever response the server gives, any status
    // included, and rejects with an NSURLErrorDomain error when no response arrives. While the
    // reachability manager reports no network it rejects with NSURLErrorNotConnectedToInternet and
    // nothing is sent; a request with a malformed method, header or timeout rejects with
    // NSURLErrorBadURL.
    HTTPTask dataTask(const HTTPRequest& request);
    Promise<HTTPResponse> send(const HTTPRequest& request) { return dataTask(request).promise(); }

    // Seconds a whole transfer may take when the request sets no timeout of its own; positive.
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds);
    // A larger response body fails the request with NSURLErrorDataLengthExceedsMaximum.
    void setMaximumResponseSize(std::size_t bytes) { maximumResponseSize_ = bytes; }

    // Each of these three applies from the next request on, which uses no connection or
    // certificate store made under the certificates trusted before, even while transfers made
    // under them run.
    // Trusts exactly the certificates of `pem` (in place of the system's).
    void setTrustedCertificatesPEM(std::string_view pem);
    // Trusts exactly the certificates of the PEM file at `path`.
    void setTrustedCertificatesFile(std::string path);
    void useSystemTrustedCertificates();

    // Requests sent and not yet finished.
    std::size_t activeTaskCount() const { return transfers_.size(); }

    void poll(int timeoutMs, std::span<const pollfd> alsoWakeFor) override;
    bool hasTransfersUnderWay() const override { return !transfers_.empty(); }

  private:
    friend class HTTPTask;
    struct Transfer;

    HTTPClient();
    std::optional<std::string> _invalidRequestReason(const HTTPRequest& request) const;
    void _configure(Transfer& transfer, const HTTPRequest& request);
    void _perform();
    void _finish(CURL* easy, CURLcode result);
    void _cancel(std::uint64_t identifier);
    static CURLM* _newConnectionPool();
    static std::shared_ptr<CURLSH> _newSessionCache();
    void _trustChanged();
    void _dropStaleConnections();

    CURLM* multi_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::uint64_t nextIdentifier_ = 1;
    double timeoutInterval_ = defaultTimeoutInterval;
    std::size_t maximumResponseSize_ = defaultMaximumResponseSize;
    std::shared_ptr<const TrustedCertificates> trustedCertificates_;
    std::optional<std::string> trustedFile_;
    // TLS sessions made under the certificates trusted now; transfers keep the cache they began
    // with.
    std::shared_ptr<CURLSH> sessions_;
    // The pool's connections were made under other trusted certificates.
    bool staleConnections_ = false;
};
