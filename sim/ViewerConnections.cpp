#include "sim/ViewerConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumora::sim {

namespace {

std::optional<int> portOf(int socket, bool remote) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const int result =
        remote ? ::getpeername(socket, generic, &length) : ::getsockname(socket, generic, &length);
    if (result != 0 || address.sin_family != AF_INET) {
        return std::nullopt;
    }
    return ntohs(address.sin_port);
}

bool isListening(int socket) {
    int listening = 0;
    socklen_t length = sizeof listening;
    return ::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 &&
           listening != 0;
}

// Whether the bytes no worker has read yet end a request's headers: a connection still waiting
// for a worker may have sent its request whole.
bool holdsWholeHeaders(int socket) {
    char unread[16 * 1024];
    const auto count = ::recv(socket, unread, sizeof unread, MSG_PEEK | MSG_DONTWAIT);
    return count > 0 &&
           std::string_view(unread, static_cast<std::size_t>(count)).find("\r\n\r\n") !=
               std::string_view::npos;
}

}  // namespace

ViewerConnections::ViewerConnections(Clock::duration requestDeadline, Clock::duration keepAlive)
    : requestDeadline_(requestDeadline),
      keepAlive_(keepAlive),
      watchdog_([this] { _cutOffLateClients(); }) {}

ViewerConnections::~ViewerConnections() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    deadlinesChanged_.notify_all();
    watchdog_.join();
}

void ViewerConnections::setPort(int port) {
    std::scoped_lock lock(mutex_);
    port_ = port;
}

std::optional<int> ViewerConnections::accepted() {
    std::scoped_lock lock(mutex_);
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        int socket = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), socket).ec != std::errc() ||
            portOf(socket, false) != port_ || isListening(socket)) {
            continue;
        }
        const auto remotePort = portOf(socket, true);
        const auto known = connections_.find(socket);
        // A descriptor closed and taken again by a new connection has another remote port.
        if (!remotePort ||
            (known != connections_.end() && known->second.remotePort == *remotePort)) {
            continue;
        }
        connections_[socket] = {*remotePort, Clock::now() + requestDeadline_};
        deadlinesChanged_.notify_one();
        return socket;
    }
    return std::nullopt;
}

void ViewerConnections::closed(std::optional<int> socket) {
    if (!socket) {
        return;
    }
    std::scoped_lock lock(mutex_);
    connections_.erase(*socket);
}

void ViewerConnections::serving(std::optional<int> socket) {
    if (!socket) {
        return;
    }
    {
        std::scoped_lock lock(mutex_);
        const auto found = connections_.find(*socket);
        if (found == connections_.end()) {
            return;
        }
        found->second.served = true;
        if (found->second.deadline) {
            return;
        }
        // It waited for a worker with its headers whole: its request has the usual time now.
        found->second.deadline = Clock::now() + requestDeadline_;
    }
    deadlinesChanged_.notify_one();
}

void ViewerConnections::noteWholeRequest(int remotePort) {
    _setDeadline(remotePort, std::nullopt);
}

void ViewerConnections::noteAnswer(int remotePort) {
    _setDeadline(remotePort, Clock::now() + keepAlive_ + requestDeadline_);
}

void ViewerConnections::_setDeadline(int remotePort, std::optional<Clock::time_point> deadline) {
    {
        std::scoped_lock lock(mutex_);
        for (auto& [socket, connection] : connections_) {
            if (connection.remotePort == remotePort) {
                connection.deadline = deadline;
            }
        }
    }
    if (deadline) {
        deadlinesChanged_.notify_one();
    }
}

// Shutting the socket down ends the worker's wait for the rest of the request at once.
void ViewerConnections::_cutOffLateClients() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        for (auto& [socket, connection] : connections_) {
            if (!connection.deadline) {
                continue;
            }
            if (*connection.deadline > now) {
                next = std::min(next, *connection.deadline);
                continue;
            }
            // Only while the descriptor is still that connection. One still waiting for a worker
            // with its headers whole is kept: its worker gives it a new deadline.
            if (portOf(socket, true) == connection.remotePort &&
                (connection.served || !holdsWholeHeaders(socket))) {
                ::shutdown(socket, SHUT_RDWR);
            }
            connection.deadline.reset();
        }
        if (next == Clock::time_point::max()) {
            deadlinesChanged_.wait(lock);
        } else {
            deadlinesChanged_.wait_until(lock, next);
        }
    }
}

}  // namespace lumora::sim
