/*
 * Runs every HTTP request as a Transfer whose libcurl easy handle sits in one multi handle.
 * dataTask validates the request, configures the handle, adds it to the pool and files the
 * Transfer under a fresh identifier. The main run loop calls poll, which waits on the pool's
 * sockets and its own, then drives the transfers. Each finished one is taken out of transfers_ and
 * its promise settled, and cancellation removes and rejects it the same way. A change of trust
 * swaps the TLS session cache at once but only marks the pool stale. The pool is replaced when no
 * transfer uses it, which is checked on each new request and each trust change.
 */
#include "platform/net/HTTPClient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/foundation/SharedInstance.h"
#include "platform/net/HTTPText.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NetworkReachabilityManager.h"

namespace {

// Sent as the User-Agent of every request.
constexpr const char* userAgent = "Lumora";
// At most this many redirects are followed; one more fails the transfer with
// CURLE_TOO_MANY_REDIRECTS, reported as NSURLErrorHTTPTooManyRedirects.
constexpr long maximumRedirects = 10;
// libcurl queues further transfers to a host until one of these connections frees up.
constexpr long maximumConnectionsPerHost = 6;

bool isValidTimeout(double seconds) {
    // Rejects NaN, infinities, zero and negatives; 0.5 seconds passes.
    return std::isfinite(seconds) && seconds > 0;
}

// Any result not listed becomes NSURLErrorUnknown; a body over the size limit is told apart in
// _finish, not here.
NSURLErrorCode errorCodeForResult(CURLcode result) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return NSURLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT:
            return NSURLErrorCannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT:
            return NSURLErrorTimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
            return NSURLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
            return NSURLErrorSecureConnectionFailed;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return NSURLErrorNetworkConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return NSURLErrorBadServerResponse;
        case CURLE_TOO_MANY_REDIRECTS:
            return NSURLErrorHTTPTooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return NSURLErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT:
            return NSURLErrorBadURL;
        default:
            return NSURLErrorUnknown;
    }
}

}  // namespace

// One request in flight: its easy handle (in the multi handle until the transfer ends) and what
// the transfer fills in.
struct HTTPClient::Transfer {
    Transfer(std::uint64_t identifier, CURLM* multi, Promise<HTTPResponse>::Resolver resolver,
             NSURL url)
        : identifier(identifier),
          multi(multi),
          easy(curl_easy_init()),
          resolver(std::move(resolver)),
          requestURL(std::move(url)) {}
    // The handle leaves the multi handle before it is cleaned up, and the header list is freed
    // last because the handle points at it.
    ~Transfer() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Returning less than was offered makes libcurl abort with CURLE_WRITE_ERROR. Example: with a
    // limit of 10 bytes, 8 held and a chunk of 4, 12 exceeds 10, so the flag is set and 0
    // returned.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* context) {
        auto& transfer = *static_cast<Transfer*>(context);
        const std::size_t length = size * count;
        if (transfer.body.size() + length > transfer.maximumBodySize) {
            transfer.bodyTooLarge = true;
            return 0;
        }
        transfer.body.append(data, length);
        return length;
    }

    // The key in transfers_; _finish reads it back through the Transfer pointer stored as
    // CURLOPT_PRIVATE.
    const std::uint64_t identifier;
    CURLM* const multi;
    CURL* const easy;
    const Promise<HTTPResponse>::Resolver resolver;
    const NSURL requestURL;
    curl_slist* headerList = nullptr;
    // Keeps the store this transfer was configured with for as long as the transfer lives, even
    // after the client trusts something else.
    std::shared_ptr<const TrustedCertificates> trustedCertificates;
    // Released after the easy handle, which holds it.
    std::shared_ptr<CURLSH> sessions;
    std::string body;
    // Copied from the client in _configure, so a later setMaximumResponseSize leaves transfers
    // under way alone.
    std::size_t maximumBodySize = 0;
    bool bodyTooLarge = false;
    // libcurl writes its message here; a zero first byte means it wrote none, and _finish falls
    // back to curl_easy_strerror.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

HTTPClient& HTTPClient::shared() {
    // Made first, so that it outlives the client at exit.
    RunLoop::main();
    return *SharedInstance<HTTPClient>::get(
        [] { return std::shared_ptr<HTTPClient>(new HTTPClient()); });
}

void HTTPClient::resetShared() {
    SharedInstance<HTTPClient>::reset();
}

HTTPClient::HTTPClient() {
    // A function-local static runs once per process, even across resetShared; a failed result
    // throws on every later construction too.
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialized != CURLE_OK) {
        throw std::runtime_error("libcurl could not be initialised");
    }
    multi_ = _newConnectionPool();
    sessions_ = _newSessionCache();
    // An unset or empty variable leaves the system's certificates in use.
    if (const char* path = std::getenv("LUMORA_CA_FILE"); path && *path) {
        trustedFile_ = path;
    }
    // From here on the main loop calls poll; the destructor unregisters before anything is torn
    // down.
    RunLoop::main().setIODriver(this);
}

HTTPClient::~HTTPClient() {
    RunLoop::main().setIODriver(nullptr);
    // Cleared before the pool goes because each Transfer's destructor removes its handle from
    // multi_.
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

void HTTPClient::setTimeoutInterval(double seconds) {
    // An invalid interval throws and leaves the old one in place.
    if (!isValidTimeout(seconds)) {
        throw std::invalid_argument("a timeout interval must be a positive number of seconds");
    }
    timeoutInterval_ = seconds;
}

// Each trust setter leaves at most one of trustedCertificates_ and trustedFile_ set; with neither,
// libcurl's default store is used.
void HTTPClient::setTrustedCertificatesPEM(std::string_view pem) {
    trustedCertificates_ = TrustedCertificates::fromPEM(pem);
    trustedFile_.reset();
    _trustChanged();
}

void HTTPClient::setTrustedCertificatesFile(std::string path) {
    trustedFile_ = std::move(path);
    trustedCertificates_.reset();
    _trustChanged();
}

void HTTPClient::useSystemTrustedCertificates() {
    trustedFile_.reset();
    trustedCertificates_.reset();
    _trustChanged();
}

CURLM* HTTPClient::_newConnectionPool() {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, maximumConnectionsPerHost);
    return multi;
}

std::shared_ptr<CURLSH> HTTPClient::_newSessionCache() {
    CURLSH* share = curl_share_init();
    if (!share) {
        throw std::runtime_error("libcurl could not make a TLS session cache");
    }
    // Transfers run on the main loop alone, so the cache needs no locks.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    // Held by shared pointer so transfers keep the cache they started with after sessions_ is
    // replaced.
    return std::shared_ptr<CURLSH>(share, &curl_share_cleanup);
}

// A connection kept alive was verified against the certificates trusted when it was made, and
// libcurl would reuse it whatever is trusted now: the pool goes once no transfer uses it, and
// until then new transfers make connections of their own. A resumed TLS session skips the peer's
// verification, and libcurl would resume one made under other certificates (the trusted store is
// not part of its key): new transfers start a cache of their own at once.
void HTTPClient::_trustChanged() {
    sessions_ = _newSessionCache();
    staleConnections_ = true;
    // With no transfer running, the pool is replaced at once.
    _dropStaleConnections();
}

void HTTPClient::_dropStaleConnections() {
    // While transfers run, the pool stays and the flag stays set; the first dataTask after they
    // finish replaces it.
    if (staleConnections_ && transfers_.empty()) {
        curl_multi_cleanup(multi_);
        multi_ = _newConnectionPool();
        staleConnections_ = false;
    }
}

std::optional<std::string> HTTPClient::_invalidRequestReason(const HTTPRequest& request) const {
    // A method must have the form of a header field name; e.g. "GE T" fails.
    if (!HTTPHeaders::isValidFieldName(request.HTTPMethod)) {
        return "The method \"" + request.HTTPMethod + "\" is not a valid HTTP method.";
    }
    for (const auto& [field, value] : request.headers.allHTTPHeaderFields()) {
        if (!HTTPHeaders::isValidFieldName(field) || !HTTPHeaders::isValidFieldValue(value)) {
            return "The header field \"" + field + "\" is not valid.";
        }
    }
    // A zero or NaN request timeout is refused here, not clamped in _configure.
    if (request.timeoutInterval && !isValidTimeout(*request.timeoutInterval)) {
        return "The timeout interval is not a positive number of seconds.";
    }
    return std::nullopt;
}

HTTPTask HTTPClient::dataTask(const HTTPRequest& request) {
    auto [promise, resolver] = Promise<HTTPResponse>::pending();
    const std::string& url = request.URL.absoluteString();
    if (NetworkReachabilityManager::sharedManager().networkReachabilityStatus() ==
        NetworkReachabilityStatus::NotReachable) {
        resolver.reject(makeNSURLError(NSURLErrorNotConnectedToInternet, url));
        // Identifier 0 belongs to no transfer, so cancelling a task rejected up front finds
        // nothing.
        return HTTPTask(promise, weak_from_this(), 0);
    }
    if (auto reason = _invalidRequestReason(request)) {
        resolver.reject(makeNSURLError(NSURLErrorBadURL, url, reason));
        return HTTPTask(promise, weak_from_this(), 0);
    }
    // Done before the transfer is made so it joins the new pool rather than the stale one.
    _dropStaleConnections();
    const std::uint64_t identifier = nextIdentifier_++;
    auto transfer = std::make_unique<Transfer>(identifier, multi_, resolver, request.URL);
    _configure(*transfer, request);
    // Still stale means transfers on the old pool are running: this one neither reuses a
    // connection from it nor leaves one in it.
    if (staleConnections_) {
        curl_easy_setopt(transfer->easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(transfer->easy, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_multi_add_handle(multi_, transfer->easy);
    transfers_.emplace(identifier, std::move(transfer));
    return HTTPTask(promise, weak_from_this(), identifier);
}

void HTTPClient::_configure(Transfer& transfer, const HTTPRequest& request) {
    CURL* easy = transfer.easy;
    const std::string& url = request.URL.absoluteString();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Lets _finish get from the finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    transfer.maximumBodySize = maximumResponseSize_;

    // Only HTTP and HTTPS may be requested at all.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves TLS once a request has started on it.
    const bool secure = lowercaseASCII(request.URL.scheme().value_or("")) == "https";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maximumRedirects);
    // An empty proxy string turns off libcurl's use of the environment's proxy variables.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    const double timeout = request.timeoutInterval.value_or(timeoutInterval_);
    // Seconds become milliseconds, at least 1 and at most 1e12: 0.0004 s gives 0.4 ms, clamped to
    // 1.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::clamp(timeout * 1000, 1.0, 1e12)));

    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The transfer holds the cache so it outlives the handle even if sessions_ is replaced.
    transfer.sessions = sessions_;
    curl_easy_setopt(easy, CURLOPT_SHARE, sessions_.get());
    // A PEM store set in memory wins over a file; with neither, no CA option is set and libcurl's
    // default applies.
    if (trustedCertificates_) {
        transfer.trustedCertificates = trustedCertificates_;
        trustedCertificates_->applyTo(easy);
    } else if (trustedFile_) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trustedFile_->c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        // libcurl's store cache lives in the pool and knows the file by its path alone: the
        // same file rewritten and set again would be read from the old store until the pool
        // goes, which waits for the transfers under way.
        curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    }

    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent);
    // An empty string makes libcurl offer every encoding it supports and decode the body itself.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    for (const auto& [field, value] : request.headers.allHTTPHeaderFields()) {
        // "Field;" is libcurl's form of a field with an empty value ("Field:" would remove it).
        const std::string line = value.empty() ? field + ";" : field + ": " + value;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    // libcurl would otherwise add these on its own.
    if (!request.headers.valueForHTTPHeaderField("Expect")) {
        transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    }
    if (!request.HTTPBody.empty() && !request.headers.valueForHTTPHeaderField("Content-Type")) {
        transfer.headerList = curl_slist_append(transfer.headerList, "Content-Type:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);

    const std::string& method = request.HTTPMethod;
    // A POST with an empty body still sends a zero-length body. The size is set before
    // COPYPOSTFIELDS so libcurl copies exactly that many bytes, and the request's string need not
    // outlive this call.
    if (!request.HTTPBody.empty() || method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.HTTPBody.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.HTTPBody.c_str());
    }
    // HEAD asks for no body; other methods than GET and POST are sent by name over the configured
    // body.
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" && method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET" && !request.HTTPBody.empty()) {
        // Setting post fields would turn a GET into a POST, so the method is forced back to GET.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }
}

// Lets poll copy pollfd event bits straight into curl_waitfd.
static_assert(CURL_WAIT_POLLIN == POLLIN && CURL_WAIT_POLLPRI == POLLPRI &&
                  CURL_WAIT_POLLOUT == POLLOUT,
              "curl's wait flags are poll's");

void HTTPClient::poll(int timeoutMs, std::span<const pollfd> alsoWakeFor) {
    std::vector<curl_waitfd> extra;
    extra.reserve(alsoWakeFor.size());
    for (const auto& descriptor : alsoWakeFor) {
        // The caller's descriptors wake the wait too; their revents are not reported back.
        extra.push_back({descriptor.fd, descriptor.events, 0});
    }
    int ready = 0;
    curl_multi_poll(multi_, extra.data(), static_cast<unsigned>(extra.size()),
                    std::max(timeoutMs, 0), &ready);
    // Runs after every wait, ready or not, so libcurl can act on its timeouts.
    _perform();
}

void HTTPClient::_perform() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    // Every finished transfer queued since the last call is settled before poll returns.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            _finish(message->easy_handle, message->data.result);
        }
    }
}

void HTTPClient::_finish(CURL* easy, CURLcode result) {
    Transfer* finished = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &finished);
    auto node = transfers_.extract(finished->identifier);
    // An identifier no longer in the map means nothing is left to settle.
    if (!node) {
        return;
    }
    // The Transfer is owned here and destroyed on return, after its promise settles, which also
    // takes the handle out of the pool.
    std::unique_ptr<Transfer> transfer = std::move(node.mapped());
    const std::string& requestURL = transfer->requestURL.absoluteString();

    if (result != CURLE_OK) {
        // A write error counts as an oversized body only when write set the flag.
        const bool tooLarge = result == CURLE_WRITE_ERROR && transfer->bodyTooLarge;
        const std::string detail =
            transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
        transfer->resolver.reject(makeNSURLError(
            tooLarge ? NSURLErrorDataLengthExceedsMaximum : errorCodeForResult(result), requestURL,
            detail));
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* effectiveURL = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveURL);
    // The URL after redirects; one that cannot be parsed falls back to the request's URL.
    auto finalURL = effectiveURL ? NSURL::URLWithString(effectiveURL) : std::nullopt;
    HTTPResponse response(finalURL.value_or(transfer->requestURL), status);
    for (curl_header* header = nullptr;
         (header = curl_easy_nextheader(easy, CURLH_HEADER, -1, header));) {
        response.headers.addValue(header->value, header->name);
    }
    response.body = std::move(transfer->body);
    transfer->resolver.fulfill(std::move(response));
}

void HTTPClient::_cancel(std::uint64_t identifier) {
    // Unknown identifiers, such as 0 or a transfer already finished, are ignored.
    auto found = transfers_.find(identifier);
    if (found == transfers_.end()) {
        return;
    }
    // Taken out of the map first; the Transfer is destroyed when this function returns, which
    // removes its handle from the pool.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    transfer->resolver.reject(
        makeNSURLError(NSURLErrorCancelled, transfer->requestURL.absoluteString()));
}
