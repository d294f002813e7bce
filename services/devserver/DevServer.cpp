#include "services/devserver/DevServer.h"

#include <sys/socket.h>
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <httplib.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessFolder.h"
#include "services/devserver/AdRoutes.h"
#include "services/devserver/Catalogue.h"
#include "services/devserver/ContentApi.h"
#include "services/devserver/Fixtures.h"
#include "services/devserver/ImageRoutes.h"
#include "services/devserver/JsonResponse.h"
#include "services/devserver/LiveGuide.h"
#include "services/devserver/MediaRoutes.h"
#include "services/devserver/RequestBody.h"
#include "services/devserver/ResponseCompression.h"
#include "services/devserver/Route.h"
#include "services/devserver/SampleUsers.h"
#include "services/devserver/SelfSignedCertificate.h"
#include "services/devserver/WorkerPool.h"

namespace lumora::devserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::size_t kPayloadLimit = 64 * 1024;
constexpr const char* kTemporaryFolderPrefix = "lumora-devserver";
// Clients keep one connection for a whole session of requests.
constexpr std::size_t kRequestsPerConnection = 1000;

std::string absolutePath(std::string_view path) {
    return path.starts_with('/') ? std::string(path) : ContentApi::kRoot + std::string(path);
}

std::optional<std::string> header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    return request.get_header_value(name);
}

}  // namespace

std::unique_ptr<DevServer> DevServer::start(DevServerOptions options) {
    std::unique_ptr<DevServer> server(new DevServer());
    const auto certificate = SelfSignedCertificate::make();
    server->certificatePEM_ = certificate.pem();
    server->_writeCertificate(options.certificatePath);

    server->server_ =
        std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.privateKey());
    if (!server->server_->is_valid()) {
        throw DevServerError("cannot set up TLS with the run's certificate");
    }
    server->connections_ =
        std::make_unique<ConnectionTracker>(options.headerDeadline, options.keepAlive);
    server->connections_->attach(server->server_->ssl_context());
    server->_configure(options);
    server->_listen(options.port);

    const auto directory = options.fixturesDirectory.empty() ? Fixtures::defaultDirectory()
                                                             : options.fixturesDirectory;
    const auto host = fmt::format("{}:{}", kHost, server->port_);
    // The loaders check each field they build on; a kind they did not expect still ends the start
    // with one line rather than an uncaught exception.
    try {
        auto catalogue = Catalogue::load(directory, host);
        if (options.minimumBuildNumber) {
            catalogue.setMinimumBuildNumber(*options.minimumBuildNumber);
        }
        if (options.geoblocked) {
            catalogue.setGeoblocked();
        }
        auto guide = LiveGuide::load(directory, host);
        if (!options.dataFolder.empty()) {
            server->store_ = DevServerStore::open(options.dataFolder);
        }
        // Once the store holds anything, what it holds wins over the sample data.
        const bool freshState = !server->store_ || server->store_->isEmpty();
        server->identityApi_ = std::make_unique<IdentityApi>(
            IdentityApiSettings{.now = options.now, .store = server->store_.get()});
        std::map<std::string, std::vector<SampleWatchPosition>> sampleHistories;
        if (options.sampleUsers && freshState) {
            sampleHistories = SampleUsers::add(*server->identityApi_, directory);
        }
        if (!options.userForToken) {
            // An identity session names its account, so watch history follows the signed-in user;
            // any other token names itself.
            options.userForToken = [identity =
                                        server->identityApi_.get()](const std::string& token) {
                return std::optional<std::string>(identity->userIdForToken(token).value_or(token));
            };
        }
        server->ads_ = std::make_unique<AdRoutes>(directory, host);
        ArtworkIndex artwork(catalogue, guide, host);
        server->ads_->indexCreatives(artwork);
        server->images_ = std::make_unique<ImageRoutes>(std::move(artwork));
        server->media_ = std::make_unique<MediaRoutes>(catalogue, guide, options.now);
        server->api_ = std::make_unique<ContentApi>(std::move(catalogue), std::move(guide), options,
                                                    server->store_.get());
        for (const auto& [userId, positions] : sampleHistories) {
            // Oldest first, so the first one listed ends up the newest.
            for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
                server->api_->addWatchRecord(userId, position->videoId, position->position);
            }
        }
    } catch (const nlohmann::json::exception& error) {
        throw DevServerError(
            fmt::format("sample data in {} doesn't fit: {}", directory.string(), error.what()));
    }
    server->_serve(server->api_->routes());
    server->_serve(server->images_->routes());
    server->_serve(server->media_->routes());
    server->_serve(server->identityApi_->routes());
    server->_serve(server->push_.routes());
    server->_serve(server->ads_->routes());
    server->analytics_.registerRoutes(*server->server_);

    auto* self = server.get();
    server->listener_ = std::thread([self] {
        self->server_->listen_after_bind();
        self->listenerEnded_ = true;
    });
    // httplib has no ready signal; it is running once it accepts.
    while (!server->server_->is_running() && !server->listenerEnded_) {
        std::this_thread::yield();
    }
    if (server->listenerEnded_) {
        throw DevServerError(fmt::format("cannot serve on {} port {}", kHost, server->port_));
    }
    return server;
}

DevServer::~DevServer() {
    stop();
}

std::string DevServer::baseURL() const {
    return fmt::format("https://{}:{}{}", kHost, port_, ContentApi::kRoot);
}

void DevServer::stop() {
    // Answers held back for tests would keep the worker threads from ending.
    if (ads_) {
        ads_->stopHoldingAnswers();
    }
    if (server_) {
        server_->stop();
        connections_->shutdownAll();
    }
    if (listener_.joinable()) {
        listener_.join();
    }
    if (!temporaryFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder_, ignored);
        temporaryFolder_.clear();
    }
}

int DevServer::requestCount(std::string_view path) const {
    return log_.count(absolutePath(path));
}

int DevServer::totalRequestCount() const {
    return log_.total();
}

int DevServer::connectionCount() const {
    return log_.connections();
}

std::optional<RecordedRequest> DevServer::lastRequest(std::string_view path) const {
    return log_.last(absolutePath(path));
}

std::vector<RecordedRequest> DevServer::recentRequests() const {
    return log_.recent();
}

std::map<std::string, std::vector<WatchRecord>> DevServer::watchHistories() const {
    return api_->watchHistories();
}

void DevServer::resetCounters() {
    log_.reset();
}

void DevServer::overrideResponse(std::string_view path, CannedResponse response) {
    std::scoped_lock lock(overridesMutex_);
    overrides_.insert_or_assign(absolutePath(path), std::move(response));
}

void DevServer::clearOverrides() {
    std::scoped_lock lock(overridesMutex_);
    overrides_.clear();
}

void DevServer::_writeCertificate(const std::filesystem::path& requestedPath) {
    certificatePath_ = requestedPath;
    if (certificatePath_.empty()) {
        // A server ended by kill -9 leaves its folder; the next one clears it.
        ProcessFolder::removeAbandoned(kTemporaryFolderPrefix);
        const auto folder = ProcessFolder::make(kTemporaryFolderPrefix);
        if (!folder) {
            throw DevServerError("cannot make a temporary folder for the certificate");
        }
        temporaryFolder_ = *folder;
        certificatePath_ = temporaryFolder_ / "devserver-ca.pem";
    } else if (certificatePath_.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(certificatePath_.parent_path(), ignored);
    }
    std::ofstream file(certificatePath_, std::ios::binary | std::ios::trunc);
    file << certificatePEM_;
    file.close();
    if (!file) {
        throw DevServerError("cannot write the certificate to " + certificatePath_.string());
    }
}

void DevServer::_listen(int port) {
    port_ = port == 0 ? server_->bind_to_any_port(kHost)
                      : (server_->bind_to_port(kHost, port) ? port : -1);
    if (port_ <= 0) {
        throw DevServerError(fmt::format("cannot listen on {} port {}", kHost, port));
    }
    // httplib's build fixes its listen backlog at 5, which loses connections in a burst of
    // clients; listening again on the bound socket raises it.
    if (::listen(listeningSocket_, SOMAXCONN) != 0) {
        throw DevServerError(fmt::format("cannot raise the listen backlog on port {}", port_));
    }
}

void DevServer::_configure(const DevServerOptions& options) {
    // httplib's default also sets SO_REUSEPORT, which would let a second server share a busy port.
    server_->set_socket_options([this](socket_t socket) {
        listeningSocket_ = socket;
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // An idle keep-alive connection holds its worker; while others wait, it is closed for them.
    server_->new_task_queue = [count = std::max<std::size_t>(options.workerThreads, 1),
                               connections = connections_.get()] {
        return new WorkerPool(count, [connections](std::size_t waiting) {
            connections->setWaitingConnections(waiting);
        });
    };
    // Headers and body go out in separate writes; Nagle's delay would hold the body back.
    server_->set_tcp_nodelay(true);
    server_->set_payload_max_length(kPayloadLimit);
    server_->set_keep_alive_max_count(kRequestsPerConnection);
    server_->set_keep_alive_timeout(options.keepAlive.count());
    server_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            // A body the server reads keeps the request's deadline until it is in.
            const bool takesBody = RequestBody::isReadByTheServer(request);
            log_.record({.method = request.method,
                         .path = request.path,
                         .target = request.target,
                         .deviceId = header(request, "deviceId"),
                         .deviceType = header(request, "deviceType"),
                         .userToken = header(request, "userToken")},
                        connections_->noteRequest(request.ssl, !takesBody));
            if (const auto refusal = RequestBody::refusal(request, takesBody, kPayloadLimit)) {
                response.set_header("Connection", "close");
                JsonResponse::sendError(response, refusal->status, refusal->message);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (response.get_header_value("Connection") == "close" && request.ssl) {
            // httplib hands the connection out as const; it is ended here, its answer sent.
            auto* connection = const_cast<SSL*>(request.ssl);
            SSL_shutdown(connection);
            // As if the client had closed too: what it sent that is already read and decrypted
            // (a request after the refused body) is dropped, not served.
            SSL_set_shutdown(connection, SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
            RequestBody::closeAfterAnswer(SSL_get_fd(connection));
            return;
        }
        connections_->noteAnswer(request.ssl);
    });
    // Every failure answers JSON: httplib's own (no route, too large) as well as the handlers'.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const auto message =
                response.status == 404
                    ? fmt::format("no resource {} {}", request.method, request.path)
                    : fmt::format("the request was refused ({})", response.status);
            JsonResponse::sendError(response, response.status, message);
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
            }
            LOG_ERROR("devserver: {} {} failed: {}", request.method, request.path, what);
            JsonResponse::sendError(response, 500, "the server failed to answer");
        });
}

void DevServer::_serve(const std::vector<Route>& routes) {
    for (const auto& route : routes) {
        auto handler = [this, handler = route.handler](const httplib::Request& request,
                                                       httplib::Response& response) {
            connections_->noteWholeRequest(request.ssl);
            if (!_answerFromOverride(request.path, response)) {
                handler(request, response);
            }
            ResponseCompression::compress(request, response);
        };
        if (route.method == "GET") {
            server_->Get(route.pattern, handler);
        } else if (route.method == "POST") {
            server_->Post(route.pattern, [this, handler](const httplib::Request& request,
                                                         httplib::Response& response,
                                                         const httplib::ContentReader& read) {
                _withBody(request, response, read, handler);
            });
        } else if (route.method == "DELETE") {
            server_->Delete(route.pattern, handler);
        } else {
            throw DevServerError("unsupported method " + route.method);
        }
    }
}

// httplib holds a declared length to the payload limit but not a chunked body, so the body is
// read here, within the limit.
void DevServer::_withBody(
    const httplib::Request& request, httplib::Response& response,
    const httplib::ContentReader& read,
    const std::function<void(const httplib::Request&, httplib::Response&)>& handler) {
    httplib::Request withBody = request;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, std::size_t length) {
        tooLarge = withBody.body.size() + length > kPayloadLimit;
        if (!tooLarge) {
            withBody.body.append(data, length);
        }
        return !tooLarge;
    });
    if (!whole) {
        // What is left of the body is still on the connection: the client must not reuse it.
        response.set_header("Connection", "close");
        tooLarge = tooLarge || response.status == 413;
        JsonResponse::sendError(response, tooLarge ? 413 : 400,
                                tooLarge ? fmt::format("the body is over {} bytes", kPayloadLimit)
                                         : std::string("the body could not be read"));
        return;
    }
    connections_->noteWholeRequest(request.ssl);
    handler(withBody, response);
}

bool DevServer::_answerFromOverride(const std::string& path, httplib::Response& response) const {
    std::scoped_lock lock(overridesMutex_);
    const auto found = overrides_.find(path);
    if (found == overrides_.end()) {
        return false;
    }
    const auto& canned = found->second;
    response.status = canned.status;
    if (canned.cacheControl) {
        response.set_header("Cache-Control", *canned.cacheControl);
    }
    response.set_content(canned.body, canned.contentType);
    return true;
}

}  // namespace lumora::devserver
