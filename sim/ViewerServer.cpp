#include "sim/ViewerServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <future>
#include <stdexcept>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/RunLoop.h"
#include "services/devserver/RequestBody.h"
#include "sim/HostCommands.h"
#include "sim/ViewerCommand.h"

#ifndef LUMORA_VIEWER_PAGE_DIR
#define LUMORA_VIEWER_PAGE_DIR "sim/viewer"
#endif

namespace lumora::sim {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::size_t kPayloadLimit = 16 * 1024;
constexpr int kWorkers = 16;
// From its accept, or from an answer after the keep-alive, a connection has this long to send a
// request whole, headers and body.
constexpr std::chrono::seconds kRequestDeadline{2};
constexpr std::chrono::seconds kKeepAlive{1};
// Each stream holds a worker; the rest stay free for the page's commands.
constexpr int kStreamLimit = 4;
// A stream says it is alive this often, which also finds viewers that went away unseen.
constexpr std::chrono::seconds kKeepAliveInterval{15};
// How often a stream waiting for a frame looks whether its viewer has left, whose place another
// viewer may be waiting for.
constexpr std::chrono::milliseconds kViewerCheck{250};
constexpr std::chrono::milliseconds kCommandCheck{200};

const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// The connection the calling worker serves, if it is known.
thread_local std::optional<int> servedSocket;

// httplib's pool of workers, telling the connections which one each task serves.
class TrackedPool : public httplib::TaskQueue {
  public:
    TrackedPool(std::size_t workers, ViewerConnections& connections)
        : pool_(workers), connections_(connections) {}

    void enqueue(std::function<void()> serve) override {
        const auto socket = connections_.accepted();
        pool_.enqueue([&connections = connections_, socket, serve = std::move(serve)] {
            connections.serving(socket);
            servedSocket = socket;
            serve();
            servedSocket.reset();
            connections.closed(socket);
        });
    }
    void shutdown() override { pool_.shutdown(); }

  private:
    httplib::ThreadPool pool_;
    ViewerConnections& connections_;
};

void answerJSON(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& reason) {
    answerJSON(response, status, {{"error", reason}});
}

// The rest of the request is still on the connection, unread: it can't carry another request.
void refuseAndClose(httplib::Response& response, int status, const std::string& reason) {
    response.set_header("Connection", "close");
    refuse(response, status, reason);
}

// A stream's viewer sends nothing after its request: the connection's end is all there is to see.
bool hasHungUp(int socket) {
    pollfd watched{socket, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

std::filesystem::path ViewerServer::defaultPageFolder() {
    return LUMORA_VIEWER_PAGE_DIR;
}

ViewerServer::ViewerServer(int port, const std::filesystem::path& pageFolder, CommandRunner& runner,
                           ScreenFeed& feed, std::chrono::milliseconds pageLimit)
    : runner_(runner),
      feed_(feed),
      pageLimit_(pageLimit),
      connections_(std::make_unique<ViewerConnections>(kRequestDeadline, kKeepAlive)),
      server_(std::make_unique<httplib::Server>()) {
    const std::map<std::string, PageFile> files = {
        {"/", {"index.html", "text/html; charset=utf-8"}},
        {"/viewer.css", {"viewer.css", "text/css; charset=utf-8"}},
        {"/viewer.js", {"viewer.js", "text/javascript; charset=utf-8"}},
    };
    for (const auto& [path, file] : files) {
        auto body = AtomicFile::read(pageFolder / file.body);
        if (!body) {
            throw std::runtime_error("the viewer page's " + (pageFolder / file.body).string() +
                                     " can't be read");
        }
        files_[path] = {std::move(*body), file.contentType};
    }

    auto& server = *server_;
    // httplib's default also sets SO_REUSEPORT, which would let a second server share the port.
    server.set_socket_options([this](int socket) {
        listeningSocket_ = socket;
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server.new_task_queue = [this] { return new TrackedPool(kWorkers, *connections_); };
    // A command's answer goes out in two writes (headers, then body); Nagle's delay would hold
    // the body back until the client's delayed ack, some 40 ms on a kept-alive connection.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kPayloadLimit);
    server.set_read_timeout(std::chrono::seconds(5));
    server.set_keep_alive_timeout(kKeepAlive.count());
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (!_isAllowed(request, response)) {
                return httplib::Server::HandlerResponse::Handled;
            }
            // Only a command has a body; its deadline holds until the body is in.
            const bool takesBody = request.method == "POST";
            if (const auto refusal =
                    devserver::RequestBody::refusal(request, takesBody, kPayloadLimit)) {
                refuseAndClose(response, refusal->status, refusal->message);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!takesBody) {
                connections_->noteWholeRequest(request.remote_port);
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (response.get_header_value("Connection") == "close" && servedSocket) {
            devserver::RequestBody::closeAfterAnswer(*servedSocket);
            return;
        }
        connections_->noteAnswer(request.remote_port);
    });
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Referrer-Policy", "no-referrer");
        response.set_header("Content-Security-Policy", kPagePolicy);
    });
    for (const auto& [path, file] : files_) {
        // Routes are patterns: the dots must match only dots.
        std::string pattern;
        for (const char c : path) {
            pattern += c == '.' ? std::string("\\.") : std::string(1, c);
        }
        server.Get(pattern, [&file = file](const httplib::Request&, httplib::Response& response) {
            response.set_content(file.body, file.contentType);
        });
    }
    server.Get("/commands", [](const httplib::Request&, httplib::Response& response) {
        nlohmann::json commands = nlohmann::json::array();
        for (const auto& command : hostCommands()) {
            commands.push_back({{"name", command.name}, {"usage", command.usage}});
        }
        answerJSON(response, 200, {{"commands", commands}});
    });
    server.Get("/events", [this](const httplib::Request&, httplib::Response& response) {
        _serveEvents(response);
    });
    server.Post("/command", [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& read) {
        if (const auto body = _readBody(read, response)) {
            connections_->noteWholeRequest(request.remote_port);
            _runCommand(*body, response);
        }
    });

    port_ =
        port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (port_ <= 0) {
        throw std::runtime_error(fmt::format("cannot serve the viewer on {} port {}", kHost, port));
    }
    // httplib's build fixes its listen backlog at 5, which drops connections in a burst (a client
    // then waits a second to try again); listening again on the bound socket raises it.
    ::listen(listeningSocket_, SOMAXCONN);
    connections_->setPort(port_);
    listener_ = std::thread([this] { server_->listen_after_bind(); });
}

ViewerServer::~ViewerServer() {
    stop();
}

std::string ViewerServer::address() const {
    return fmt::format("http://{}:{}/", kHost, port_);
}

void ViewerServer::stop() {
    feed_.close();
    server_->stop();
    if (listener_.joinable()) {
        listener_.join();
    }
}

// Only this page, opened at this address, may watch or command the device: the Host header
// must name the loopback address (no other name resolving to it), and a command or a stream
// must come from the page's own origin. The page's files themselves are harmless to anyone.
bool ViewerServer::_isAllowed(const httplib::Request& request, httplib::Response& response) const {
    const std::string host = request.get_header_value("Host");
    const std::string origins[] = {fmt::format("http://{}:{}", kHost, port_),
                                   fmt::format("http://localhost:{}", port_)};
    if (host != origins[0].substr(7) && host != origins[1].substr(7)) {
        refuse(response, 403, "unknown host");
        return false;
    }
    if (files_.contains(request.path) && request.method == "GET") {
        return true;
    }
    // httplib reads the body of any other method whole, however long; only the command's is
    // read here, within the limit.
    if (request.method != "GET" && !(request.method == "POST" && request.path == "/command")) {
        refuseAndClose(response, 405, "the viewer takes GET and POST /command only");
        return false;
    }
    const bool hasOrigin = request.has_header("Origin");
    const std::string origin = request.get_header_value("Origin");
    if (hasOrigin && origin != origins[0] && origin != origins[1]) {
        refuse(response, 403, "requests from other pages are refused");
        return false;
    }
    const std::string site = request.get_header_value("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin") {
        refuse(response, 403, "requests from other pages are refused");
        return false;
    }
    if (request.method == "POST") {
        // Browsers name the origin of every POST; a form from elsewhere can't send JSON.
        if (!hasOrigin) {
            refuse(response, 403, "a command needs the page's Origin");
            return false;
        }
        if (!request.get_header_value("Content-Type").starts_with("application/json")) {
            refuse(response, 415, "a command is JSON");
            return false;
        }
    }
    return true;
}

void ViewerServer::_serveEvents(httplib::Response& response) {
    if (++streams_ > kStreamLimit) {
        --streams_;
        refuse(response, 503, "too many viewers");
        return;
    }
    auto watching = std::make_shared<Cancellation>(feed_.watch());
    auto seen = std::make_shared<std::uint64_t>(0);
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, watching, seen, socket = servedSocket](std::size_t, httplib::DataSink& sink) {
            std::shared_ptr<const ScreenFrame> frame;
            for (auto waited = std::chrono::milliseconds(0); !frame && waited < kKeepAliveInterval;
                 waited += kViewerCheck) {
                frame = feed_.frameAfter(*seen, kViewerCheck);
                if (feed_.isClosed() || (socket && hasHungUp(*socket))) {
                    return false;
                }
            }
            std::string event = ": still here\n\n";
            if (frame) {
                *seen = frame->number;
                const nlohmann::json data = {{"number", frame->number},
                                             {"width", frame->points.width},
                                             {"height", frame->points.height},
                                             {"png", Base64::encode(frame->png)}};
                event = "event: frame\ndata: " + data.dump() + "\n\n";
            }
            return sink.write(event.data(), event.size());
        },
        [this](bool) { --streams_; });
}

// httplib holds a declared length to the limit but not a chunked body: the body is read here, up
// to the limit, whatever its framing.
std::optional<std::string> ViewerServer::_readBody(const httplib::ContentReader& read,
                                                   httplib::Response& response) {
    std::string body;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, std::size_t length) {
        tooLarge = body.size() + length > kPayloadLimit;
        if (!tooLarge) {
            body.append(data, length);
        }
        return !tooLarge;
    });
    if (whole) {
        return body;
    }
    if (tooLarge || response.status == 413) {
        refuseAndClose(response, 413, fmt::format("a command is at most {} bytes", kPayloadLimit));
    } else {
        refuseAndClose(response, 400, "the command's body could not be read");
    }
    return std::nullopt;
}

void ViewerServer::_runCommand(const std::string& body, httplib::Response& response) {
    const auto command = ViewerCommand::fromRequestBody(body);
    if (!command.line) {
        refuse(response, 400, command.refusal);
        return;
    }
    struct Outcome {
        std::optional<std::string> error;
        std::string output;
    };
    auto ended = std::make_shared<std::promise<Outcome>>();
    auto result = ended->get_future();
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    RunLoop::main().post([&runner = runner_, line = *command.line, ended, givenUp] {
        runner.add(
            line,
            [ended](std::optional<std::string> error, std::string output) {
                ended->set_value({std::move(error), std::move(output)});
            },
            givenUp);
    });
    // Checked in slices, so a host that stops answers at once.
    for (auto waited = std::chrono::milliseconds(0);
         result.wait_for(kCommandCheck) != std::future_status::ready; waited += kCommandCheck) {
        if (feed_.isClosed() || waited >= pageLimit_) {
            *givenUp = true;
            refuse(response, 503,
                   "the host did not finish the command in time: one that had not started will "
                   "not run, one under way runs to its end");
            return;
        }
    }
    const auto outcome = result.get();
    // What a command printed need not be UTF-8 (a path a client sent): its bytes are replaced.
    // The page logs the line as the terminal shows it.
    const auto answer = [&](int status, nlohmann::json body) {
        body["line"] = CommandRunner::shown(*command.line);
        body["output"] = outcome.output;
        response.status = status;
        response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             "application/json");
    };
    if (outcome.error) {
        answer(422, {{"error", *outcome.error}});
        return;
    }
    answer(200, {});
}

}  // namespace lumora::sim
