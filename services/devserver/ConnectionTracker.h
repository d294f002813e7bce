#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <openssl/ssl.h>

namespace lumora::devserver {

// The server's open TLS connections, from the start of their handshake until they are freed.
// It tells a connection's first request from later ones, cuts off a client that is too slow to
// send a request's headers (a worker thread serves one connection at a time, so a handful of
// dripping clients would otherwise hold every worker), closes idle keep-alive connections while
// new ones wait for a worker (oldest idle first), and lets stop() end idle keep-alive connections
// at once. Safe from any thread.
class ConnectionTracker {
  public:
    using Clock = std::chrono::steady_clock;

    // A connection has `headerDeadline` from the start of its handshake to the end of its first
    // request (headers and body), and `keepAlive` + `headerDeadline` from each answer to the end
    // of the next request.
    ConnectionTracker(Clock::duration headerDeadline, Clock::duration keepAlive);
    ~ConnectionTracker();
    ConnectionTracker(const ConnectionTracker&) = delete;
    ConnectionTracker& operator=(const ConnectionTracker&) = delete;

    // Tracks every connection of `context` from the start of its handshake.
    void attach(SSL_CTX* context);
    // A request's headers have arrived, and with `whole` the request has. True the first time
    // for its connection. Until the request is whole its deadline holds: a client that drips a
    // body is cut off like one that drips headers.
    bool noteRequest(const SSL* connection, bool whole);
    // The request's body has arrived.
    void noteWholeRequest(const SSL* connection);
    // The answer to a request has gone out.
    void noteAnswer(const SSL* connection);
    // Shuts down the socket of every open connection; their worker threads then finish.
    void shutdownAll();
    // `count` connections wait for a worker: as many idle keep-alive connections are closed,
    // now or as they become idle, less those already closing.
    void setWaitingConnections(std::size_t count);

  private:
    struct Entry;
    struct Tracked {
        // When the next request's headers must have arrived.
        std::optional<Clock::time_point> deadline;
        // Since when it has been idle after an answer, waiting for its next request.
        std::optional<Clock::time_point> idleSince;
        // Shut down to free its worker for a waiting connection.
        bool closingForWaiting = false;
    };

    const Clock::duration headerDeadline_;
    const Clock::duration keepAlive_;
    std::mutex mutex_;
    std::condition_variable deadlinesChanged_;
    std::map<int, Tracked> sockets_;
    std::size_t waitingConnections_ = 0;
    // Closed for a waiting connection and not yet freed.
    std::size_t closing_ = 0;
    bool stopping_ = false;
    std::thread watchdog_;

    Entry& _entry(const SSL* connection);
    void _setDeadline(int socket, std::optional<Clock::time_point> deadline);
    // Under the lock.
    void _closeForWaiting(int socket, Tracked& tracked);
    void _cutOffLateClients();

    static int _connectionIndex();
    static int _contextIndex();
    static void _onHandshake(const SSL* connection, int where, int result);
    static void _forget(void* connection, void* entry, CRYPTO_EX_DATA* data, int index,
                        long argument, void* pointer);
};

}  // namespace lumora::devserver
