/*
 * Tracks each TLS connection by its socket so that slow or idle clients can be cut off and idle
 * keep-alive connections closed when requests are waiting for a worker. attach hooks a context so
 * that every handshake creates an Entry on the connection, which starts a header deadline; the
 * request and answer notes clear or restart deadlines and mark idle time. A watchdog thread sleeps
 * until the nearest deadline and shuts down any socket past it, while setWaitingConnections and
 * noteAnswer close the oldest idle sockets until enough are closing. All socket state sits under
 * one mutex shared with the watchdog, and _forget drops a socket's state when OpenSSL frees the
 * connection.
 */
#include "services/devserver/ConnectionTracker.h"

#include <sys/socket.h>

namespace lumora::devserver {

// Hung on the connection; OpenSSL hands it back to _forget when the connection is freed, which
// httplib does before it closes the socket, so a socket in sockets_ is never another's.
struct ConnectionTracker::Entry {
    ConnectionTracker* tracker;
    int socket;
    // Counts requests begun on this connection, so noteRequest can tell the first one.
    int requests = 0;
};

ConnectionTracker::ConnectionTracker(Clock::duration headerDeadline, Clock::duration keepAlive)
    : headerDeadline_(headerDeadline),
      keepAlive_(keepAlive),
      watchdog_([this] { _cutOffLateClients(); }) {}

ConnectionTracker::~ConnectionTracker() {
    {
        // Set under the lock so the watchdog cannot check the flag and then miss the notify before
        // it waits.
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    deadlinesChanged_.notify_all();
    watchdog_.join();
}

void ConnectionTracker::attach(SSL_CTX* context) {
    SSL_CTX_set_ex_data(context, _contextIndex(), this);
    SSL_CTX_set_info_callback(context, &_onHandshake);
}

bool ConnectionTracker::noteRequest(const SSL* connection, bool whole) {
    if (!connection) {
        return false;
    }
    auto& entry = _entry(connection);
    {
        std::scoped_lock lock(mutex_);
        // Creates the socket's state if missing; a whole request needs no header deadline any
        // more.
        auto& tracked = sockets_[entry.socket];
        if (whole) {
            tracked.deadline.reset();
        }
        // A connection with a request in hand is not idle, so setWaitingConnections will not pick
        // it.
        tracked.idleSince.reset();
    }
    // True only for the connection's first request.
    return ++entry.requests == 1;
}

void ConnectionTracker::noteWholeRequest(const SSL* connection) {
    if (!connection) {
        return;
    }
    const int socket = _entry(connection).socket;
    std::scoped_lock lock(mutex_);
    sockets_[socket].deadline.reset();
}

void ConnectionTracker::noteAnswer(const SSL* connection) {
    if (!connection) {
        return;
    }
    const int socket = _entry(connection).socket;
    {
        std::scoped_lock lock(mutex_);
        auto& tracked = sockets_[socket];
        // While fewer sockets are closing than requests are waiting, a connection that just
        // answered is closed instead of kept alive.
        if (closing_ < waitingConnections_) {
            _closeForWaiting(socket, tracked);
            return;
        }
        const auto now = Clock::now();
        tracked.idleSince = now;
        // The client has keepAlive_ plus headerDeadline_ to send its next request's headers: with
        // 5 s and 10 s, the socket is shut 15 s after the answer unless a whole request arrives.
        tracked.deadline = now + keepAlive_ + headerDeadline_;
    }
    deadlinesChanged_.notify_one();
}

void ConnectionTracker::shutdownAll() {
    std::scoped_lock lock(mutex_);
    for (const auto& [socket, tracked] : sockets_) {
        shutdown(socket, SHUT_RDWR);
    }
}

void ConnectionTracker::setWaitingConnections(std::size_t count) {
    std::scoped_lock lock(mutex_);
    waitingConnections_ = count;
    // Closes idle sockets, oldest idle first, until the closing count covers the waiting count;
    // with 2 waiting and none closing, the two longest idle close. When no idle socket is left it
    // stops short, and later answers close theirs in noteAnswer.
    while (closing_ < waitingConnections_) {
        auto oldest = sockets_.end();
        for (auto tracked = sockets_.begin(); tracked != sockets_.end(); ++tracked) {
            if (tracked->second.idleSince &&
                (oldest == sockets_.end() ||
                 *tracked->second.idleSince < *oldest->second.idleSince)) {
                oldest = tracked;
            }
        }
        if (oldest == sockets_.end()) {
            return;
        }
        _closeForWaiting(oldest->first, oldest->second);
    }
}

// Its worker, waiting for the next request, sees the end of the connection and is free.
void ConnectionTracker::_closeForWaiting(int socket, Tracked& tracked) {
    shutdown(socket, SHUT_RDWR);
    tracked.closingForWaiting = true;
    tracked.idleSince.reset();
    tracked.deadline.reset();
    // Stays counted until _forget drops the socket, so the same waiting request does not close a
    // second connection.
    ++closing_;
}

ConnectionTracker::Entry& ConnectionTracker::_entry(const SSL* connection) {
    if (auto* entry = static_cast<Entry*>(SSL_get_ex_data(connection, _connectionIndex()))) {
        return *entry;
    }
    // First sight of a connection, normally at handshake start; the header deadline starts now.
    auto* entry = new Entry{this, SSL_get_fd(connection)};
    // httplib hands the connection out as const; the entry is ours alone and dies with it.
    SSL_set_ex_data(const_cast<SSL*>(connection), _connectionIndex(), entry);
    _setDeadline(entry->socket, Clock::now() + headerDeadline_);
    return *entry;
}

void ConnectionTracker::_setDeadline(int socket, std::optional<Clock::time_point> deadline) {
    {
        std::scoped_lock lock(mutex_);
        sockets_[socket].deadline = deadline;
    }
    if (deadline) {
        deadlinesChanged_.notify_one();
    }
}

// Shutting the socket down ends the worker's wait for the rest of the headers at once.
void ConnectionTracker::_cutOffLateClients() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        // Past deadlines are shut down and cleared, and the nearest deadline still ahead sets how
        // long to sleep.
        for (auto& [socket, tracked] : sockets_) {
            auto& deadline = tracked.deadline;
            if (!deadline) {
                continue;
            }
            if (*deadline <= now) {
                shutdown(socket, SHUT_RDWR);
                deadline.reset();
                // A cut-off socket is no longer idle, so it is not picked again for closing.
                tracked.idleSince.reset();
            } else {
                next = std::min(next, *deadline);
            }
        }
        if (next == Clock::time_point::max()) {
            // With no deadline pending it sleeps until one is set or the tracker stops; any wake,
            // spurious or not, rescans all sockets.
            deadlinesChanged_.wait(lock);
        } else {
            deadlinesChanged_.wait_until(lock, next);
        }
    }
}

int ConnectionTracker::_connectionIndex() {
    // Registered once per process, with _forget as the function OpenSSL calls on each entry when
    // its connection is freed.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &_forget);
    return index;
}

int ConnectionTracker::_contextIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

void ConnectionTracker::_onHandshake(const SSL* connection, int where, int) {
    // Only a handshake start creates the entry; other info events are ignored.
    if ((where & SSL_CB_HANDSHAKE_START) == 0) {
        return;
    }
    if (auto* tracker = static_cast<ConnectionTracker*>(
            SSL_CTX_get_ex_data(SSL_get_SSL_CTX(connection), _contextIndex()))) {
        tracker->_entry(connection);
    }
}

void ConnectionTracker::_forget(void*, void* entry, CRYPTO_EX_DATA*, int, long, void*) {
    auto* tracked = static_cast<Entry*>(entry);
    if (!tracked) {
        return;
    }
    {
        auto& tracker = *tracked->tracker;
        std::scoped_lock lock(tracker.mutex_);
        const auto socket = tracker.sockets_.find(tracked->socket);
        if (socket != tracker.sockets_.end()) {
            // A socket closed for waiting stops counting as closing once its connection is gone.
            tracker.closing_ -= socket->second.closingForWaiting ? 1 : 0;
            tracker.sockets_.erase(socket);
        }
    }
    delete tracked;
}

}  // namespace lumora::devserver
